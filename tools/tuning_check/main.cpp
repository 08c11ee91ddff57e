// eis_tuning_check [--device FILE] param_algo.xml param_pq.xml
// Reads the tuning files with the library's own reader and reports, one line per finding
// ("file:line: level: text"), what the library would silently ignore, replace by defaults or
// refuse. Exit code 0 clean, 1 warnings, 2 errors, 64 a usage error.
#include <getopt.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/CommandLine.h"
#include "tools/tuning_check/TuningCheck.h"

namespace {

constexpr char kUsage[] =
    "Usage: %s [--device FILE] param_algo.xml param_pq.xml\n"
    "Checks a pair of tuning files with the library's own reader and prints one line per\n"
    "finding, \"file:line: level: text\".\n"
    "\n"
    "  -d, --device FILE  also show, per camera and stream of this XML device description,\n"
    "                     which param_pq.xml entry each per-frame lookup selects, and warn\n"
    "                     where a lookup falls back to the built-in defaults\n"
    "  -h, --help         show this help and exit\n"
    "  -V, --version      show the version and exit\n"
    "\n"
    "Exit status: 0 clean, 1 warnings, 2 errors, 64 a usage error.\n";

enum class Parsed { Run, Exit };

// Fills `request`; on --help, --version or a usage error `exitCode` is what to exit with.
Parsed ParseArguments(int argc, char** argv, TuningCheck::CheckRequest& request, int& exitCode) {
    const option options[] = {{"device", required_argument, nullptr, 'd'},
                              {"help", no_argument, nullptr, 'h'},
                              {"version", no_argument, nullptr, 'V'},
                              {nullptr, 0, nullptr, 0}};
    opterr = 0;
    int c = 0;
    while ((c = getopt_long(argc, argv, ":d:hV", options, nullptr)) != -1) {
        switch (c) {
            case 'd':
                request.devicePath = optarg;
                break;
            case 'h':
                std::printf(kUsage, argv[0]);
                exitCode = 0;
                return Parsed::Exit;
            case 'V':
                std::printf("eis_tuning_check %s\n", EIS_VERSION);
                exitCode = 0;
                return Parsed::Exit;
            default:
                exitCode =
                    cli::UsageError(argv[0], cli::OptionProblem(c, optopt, argv[optind - 1]));
                return Parsed::Exit;
        }
    }
    char* files[2] = {};
    if (!cli::TakeOperands(argc, argv, optind, 2, "param_algo.xml and param_pq.xml are both needed",
                           files, exitCode)) {
        return Parsed::Exit;
    }
    request.algoPath = files[0];
    request.pqPath = files[1];
    return Parsed::Run;
}

}  // namespace

int main(int argc, char** argv) {
    TuningCheck::CheckRequest request;
    int exitCode = 0;
    if (ParseArguments(argc, argv, request, exitCode) == Parsed::Exit) {
        return exitCode;
    }
    // The reader's own log lines repeat what the findings say; keep them out of the output
    // unless the caller asked for them in a file.
    setenv("EIS_LOG_FILE", "/dev/null", /*overwrite=*/0);

    char* table = nullptr;
    size_t tableSize = 0;
    std::FILE* tableOut = open_memstream(&table, &tableSize);
    const TuningCheck::Findings findings = TuningCheck::CheckTuning(request, tableOut);
    std::fclose(tableOut);
    findings.Print(stdout);
    std::fputs(table, stdout);
    std::free(table);
    return findings.ExitCode();
}
