// eis_replay [options] LOG_DIR OUT_DIR: replays a sensor log (or a folder of the library's own
// debug dumps) through libEIS_NOVAR.so as a camera pipeline would and writes every result with
// the call's time. Exit status 0 success, 1 failed calls (or, with --strict, frames without
// sensor samples), 3 a refused log, 64 a usage error.
#include <getopt.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/CommandLine.h"
#include "tools/replay/DumpLog.h"
#include "tools/replay/ReplaySession.h"
#include "tools/replay/ResultWriter.h"
#include "tools/replay/SampleCoverage.h"
#include "tools/replay/SensorLog.h"

namespace {

// Also the status when the output folder, the result files, the library or the start of the stream
// fails.
constexpr int kExitFailedCalls = 1;
constexpr int kExitRefusedLog = 3;

// A printf format: its two %s take the program name and then the default library, so a literal
// percent sign in this text must be doubled.
constexpr char kUsage[] =
    "Usage: %s [options] LOG_DIR OUT_DIR\n"
    "Replays the sensor log in LOG_DIR (or a folder of the library's debug dumps) through the\n"
    "library as a camera pipeline would; writes results.csv and grids.csv to OUT_DIR (created\n"
    "with its parents).\n"
    "\n"
    "  -t, --tuning DIR      folder of param_algo.xml and param_pq.xml (default: tuning)\n"
    "  -l, --lib PATH        library to load (default: %s, found by the loader)\n"
    "  -r, --readout-ms MS   readout time of a whole frame, for a dump folder only (a sensor\n"
    "                        log has it in frames.csv)\n"
    "  -s, --strict          fail (exit 1) when a frame gets no gyro or OIS sample\n"
    "  -h, --help            show this help and exit\n"
    "  -V, --version         show the version and exit\n"
    "\n"
    "Exit status: 0 success, 1 failed calls (or --strict and frames without samples), 3 a\n"
    "refused log, 64 a usage error.\n";

struct Options {
    std::string logDir;
    std::string outDir;
    std::string tuningDir = "tuning";
    std::string library = EIS_SONAME;
    double readoutMs = 0;  // only for a dump folder, which lacks it
    // Kept apart from the value so that LoadLog can refuse the option for a sensor log; a dump
    // folder without the option is loaded with readoutMs at 0.
    bool readoutGiven = false;
    bool strict = false;
};

// Exit covers success as well: --help ends the program with status 0, so main returns exitCode and
// not a fixed failure.
enum class Parsed { Run, Exit };

// Fills `options`; on --help, --version or a usage error `exitCode` is what to exit with.
Parsed ParseOptions(int argc, char** argv, Options& options, int& exitCode) {
    // Each long option returns the letter of its short form, so both spellings reach the same case
    // below; the row of zeros ends the table.
    const option longOptions[] = {{"tuning", required_argument, nullptr, 't'},
                                  {"lib", required_argument, nullptr, 'l'},
                                  {"readout-ms", required_argument, nullptr, 'r'},
                                  {"strict", no_argument, nullptr, 's'},
                                  {"help", no_argument, nullptr, 'h'},
                                  {"version", no_argument, nullptr, 'V'},
                                  {nullptr, 0, nullptr, 0}};
    // Silences getopt's own messages. The leading colon in the option string makes a missing
    // argument come back as ':' and an unknown option as '?'; both land in the default case, which
    // words the error.
    opterr = 0;
    int c = 0;
    exitCode = 0;
    while ((c = getopt_long(argc, argv, ":t:l:r:shV", longOptions, nullptr)) != -1) {
        switch (c) {
            case 't':
                options.tuningDir = optarg;
                break;
            case 'l':
                options.library = optarg;
                break;
            case 'r':
                // Written as a negated comparison so that NaN is refused too; a test for readoutMs
                // <= 0 would let it pass.
                if (!cli::ParseNumber(optarg, options.readoutMs) || !(options.readoutMs > 0)) {
                    exitCode = cli::UsageError(argv[0],
                                               "--readout-ms needs a positive number of "
                                               "milliseconds, not '" +
                                                   std::string(optarg) + "'");
                    return Parsed::Exit;
                }
                options.readoutGiven = true;
                break;
            case 's':
                options.strict = true;
                break;
            case 'h':
                std::printf(kUsage, argv[0], EIS_SONAME);
                return Parsed::Exit;
            case 'V':
                std::printf("eis_replay %s\n", EIS_VERSION);
                return Parsed::Exit;
            default:
                exitCode =
                    cli::UsageError(argv[0], cli::OptionProblem(c, optopt, argv[optind - 1]));
                return Parsed::Exit;
        }
    }
    // getopt_long moves options ahead of the operands, so from optind on only the operands are
    // left.
    char* folders[2] = {};
    if (!cli::TakeOperands(argc, argv, optind, 2, "LOG_DIR and OUT_DIR are both needed", folders,
                           exitCode)) {
        return Parsed::Exit;
    }
    options.logDir = folders[0];
    options.outDir = folders[1];
    return Parsed::Run;
}

// Result of ReplayFrames. The sensors have separate coverages because one frame can have gyro
// samples and no OIS samples, or the reverse.
struct ReplayTally {
    int failedCalls = 0;
    SampleCoverage gyro;
    SampleCoverage ois;
};

// Replays every frame, counting the calls that did not succeed and the sample coverage.
ReplayTally ReplayFrames(ReplaySession& session, const SensorLog& log, ResultWriter& writer) {
    ReplayTally tally;
    for (size_t call = 0; call < log.frames.size(); ++call) {
        const LogFrame& frame = log.frames[call];
        FrameOutcome outcome = session.Step(frame, log);
        // Written before the codes are checked, so a failed frame has its row too and row numbers
        // keep matching the log's frames.
        writer.Write(static_cast<int>(call), outcome);
        // The window call comes first in a step, so its code is the one reported when both are
        // non-zero. Such a frame still adds only one to failedCalls.
        const bool windowFailed = outcome.windowCode != 0;
        if (windowFailed || outcome.code != 0) {
            uint32_t code = windowFailed ? outcome.windowCode : outcome.code;
            std::fprintf(stderr, "frame %d: %s returned %s (0x%08x)\n", frame.index,
                         windowFailed ? "GetTimeInterval" : "CalculateWarpInfo",
                         ReturnCodeName(code), code);
            ++tally.failedCalls;
        }
        // Without a window there is nothing to judge, so the frame is left out of both coverages
        // and Frames() can be lower than the log's frame count. A frame whose CalculateWarpInfo
        // failed is still counted.
        if (!windowFailed) {
            tally.gyro.Add(frame.index, outcome.gyroWindow, outcome.gyroCount);
            tally.ois.Add(frame.index, outcome.oisWindow, outcome.oisCount);
        }
        // Progress every 60 frames and at the end: 130 frames report at 60, 120 and 130, while 120
        // frames report at 60 and 120 only.
        if ((call + 1) % 60 == 0 || call + 1 == log.frames.size()) {
            std::fprintf(stderr, "  replayed %zu/%zu frames\n", call + 1, log.frames.size());
        }
    }
    return tally;
}

// One warning per stretch of frames without samples; the number of such frames.
template <typename Sample>
int ReportCoverage(const char* program, const char* sensor, const char* file,
                   const SampleCoverage& coverage, const std::vector<Sample>& samples) {
    // front() and back() must not be called on an empty vector; a log without samples shows as
    // 0.000 s to 0.000 s in the warning. Otherwise the samples have to be in time order for these
    // to be the log's bounds.
    const int64_t firstNs = samples.empty() ? 0 : samples.front().timestampNs;
    const int64_t lastNs = samples.empty() ? 0 : samples.back().timestampNs;
    for (const UncoveredStretch& stretch : coverage.Stretches()) {
        std::fprintf(stderr, "%s: warning: %s\n", program,
                     StretchWarning(sensor, file, stretch, firstNs, lastNs).c_str());
    }
    if (coverage.Uncovered() > 0) {
        std::fprintf(stderr, "%s: %s coverage: %d of %d frames without samples\n", program, sensor,
                     coverage.Uncovered(), coverage.Frames());
    }
    return coverage.Uncovered();
}

// Picks the reader by what the folder holds. When it returns false, exitCode is set and the
// message is already printed, so the caller only has to return.
bool LoadLog(const char* program, const Options& options, SensorLog& log, int& exitCode) {
    std::string error;
    const bool dumps = IsDumpFolder(options.logDir);
    // Tested before loading, so a misplaced option is a usage error even if the log would be
    // refused as well.
    if (!dumps && options.readoutGiven) {
        exitCode = cli::UsageError(program, "--readout-ms applies to a dump folder only; " +
                                                options.logDir +
                                                " is a sensor log, whose frames.csv has "
                                                "readout_ms");
        return false;
    }
    const bool loaded = dumps ? LoadDumpLog(options.logDir, options.readoutMs, log, error)
                              : LoadSensorLog(options.logDir, log, error);
    if (!loaded) {
        std::fprintf(stderr, "%s: refused: %s\n", options.logDir.c_str(), error.c_str());
        exitCode = kExitRefusedLog;
    }
    return loaded;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    int exitCode = 0;
    if (ParseOptions(argc, argv, options, exitCode) == Parsed::Exit) {
        return exitCode;
    }
    SensorLog log;
    if (!LoadLog(argv[0], options, log, exitCode)) {
        return exitCode;
    }
    // Despite its name, this tests true when creating the folder failed. The function's own return
    // value is no substitute: it is false for a folder that already exists, which is fine here.
    std::error_code made;
    std::filesystem::create_directories(options.outDir, made);
    ResultWriter writer;
    // Must be declared before the session: locals are destroyed in reverse order, and the
    // session's destructor stops and destroys the handle through entry points that are valid only
    // while this object lives.
    LoadedLibrary library;
    std::string error;
    if (made) {
        error = options.outDir + ": cannot be created: " + made.message();
    }
    // Evaluation stops at the first failure, so error holds that step's message and the library is
    // not loaded when the output cannot be written.
    if (made || !writer.Open(options.outDir, error) || !library.Open(options.library, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return kExitFailedCalls;
    }
    ReplaySession session(library.entry(), log.device, options.tuningDir);
    std::string step;
    uint32_t code = session.Start(step);
    if (code != 0) {
        std::fprintf(stderr, "%s returned %s (0x%08x)\n", step.c_str(), ReturnCodeName(code), code);
        return kExitFailedCalls;
    }
    const ReplayTally tally = ReplayFrames(session, log, writer);
    int uncovered = ReportCoverage(argv[0], "gyro", "gyro.csv", tally.gyro, log.gyro);
    // Without OIS samples in the log no window can hold one, and every frame would count as
    // uncovered; skipping the report keeps --strict usable for such logs. The gyro has no such
    // exception.
    if (!log.ois.empty()) {
        uncovered += ReportCoverage(argv[0], "OIS", "ois.csv", tally.ois, log.ois);
    }
    // Only explains the status; the decision is made below. A frame lacking both sensors is in
    // uncovered twice, so the sum serves only as a test against zero and the summary prints the
    // gyro count.
    if (options.strict && uncovered > 0) {
        std::fprintf(stderr, "%s: --strict: frames without sensor samples fail the replay\n",
                     argv[0]);
    }
    std::fprintf(
        stderr, "%zu frames, %d failed calls, %d frames without gyro samples; results in %s\n",
        log.frames.size(), tally.failedCalls, tally.gyro.Uncovered(), options.outDir.c_str());
    const bool failed = tally.failedCalls > 0 || (options.strict && uncovered > 0);
    return failed ? kExitFailedCalls : 0;
}
