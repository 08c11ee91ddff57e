// eis_tuning_check param_algo.xml param_pq.xml [--device FILE]
// Reads the tuning files with the library's own reader and reports, one line per finding
// ("file:line: level: text"), what the library would silently ignore, replace by defaults or
// refuse. Exit code 0 clean, 1 warnings, 2 errors (or a usage error).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/tuning_check/TuningCheck.h"

namespace {

bool ParseArguments(int argc, char** argv, TuningCheck::CheckRequest& request) {
    std::string* positional[] = {&request.algoPath, &request.pqPath};
    size_t given = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--device") == 0 && i + 1 < argc) {
            request.devicePath = argv[++i];
        } else if (argv[i][0] != '-' && given < 2) {
            *positional[given++] = argv[i];
        } else {
            return false;
        }
    }
    return given == 2;
}

}  // namespace

int main(int argc, char** argv) {
    TuningCheck::CheckRequest request;
    if (!ParseArguments(argc, argv, request)) {
        std::fprintf(stderr, "usage: %s param_algo.xml param_pq.xml [--device FILE]\n", argv[0]);
        return 2;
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
