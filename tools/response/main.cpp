// eis_response param_pq.xml [--delay N] [--fps F] [--cal-step R]
// For each PathSmooth3D and PathSmooth5D entry of a tuning file: the gain (dB) of the smoothed
// path against the measured path per axis at 0.1 to 15 Hz and the group delay at low frequency,
// from the library's own problem builders and solver run on sine inputs with the crop-margin
// rows left out. Shows what a weight does before a clip is shot.
#include <getopt.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "stream/DelayPlan.h"
#include "tools/CommandLine.h"
#include "tools/response/EntryResponse.h"
#include "tools/response/PathEntries.h"

namespace {

constexpr const char* kVersion = "eis_response 0.1";
// The plan is computed for this stream type alone, which is why the heading of the report says
// recording stream.
constexpr int32_t kRecordingStream = 1;
// The output delay the sample tuning is made for (frames) and the sample's recording solve step.
constexpr long kDefaultDelay = 20;
constexpr long kDefaultCalStep = 3;

// The initial values hold for options that are not given. delay and calStep are narrowed to
// int32_t in main, after ParseArguments has bounded them.
struct Options {
    std::string pqPath;
    long delay = kDefaultDelay;
    double fps = 30.0;
    long calStep = kDefaultCalStep;
};

// The two %ld take the default delay and the default solve step, in that order. The default frame
// rate and the allowed ranges are written out in the text, so they must be changed here whenever
// Options or ParseArguments changes.
void PrintUsage(std::FILE* to) {
    std::fprintf(to,
                 "usage: eis_response PARAM_PQ_XML [--delay N] [--fps F] [--cal-step R]\n"
                 "\n"
                 "Prints, per PathSmooth3D and PathSmooth5D entry, the gain (dB) of the smoothed\n"
                 "path against the measured path per axis at 0.1 to 15 Hz and the group delay at\n"
                 "low frequency (0.1-0.2 Hz), for a recording stream that never reaches the crop\n"
                 "margin (the margin rows are left out of the problem).\n"
                 "\n"
                 "  -d, --delay N      output delay in frames, 0..299 (default %ld)\n"
                 "  -f, --fps F        frame rate, above 0 and up to 1000 (default 30)\n"
                 "  -s, --cal-step R   frames between two solves before the delay caps it, 0..100\n"
                 "                     (default %ld, the sample param_algo.xml's calStepRec)\n"
                 "  -h, --help         this text\n"
                 "  -V, --version      the version\n",
                 kDefaultDelay, kDefaultCalStep);
}

// 0 to go on, else the exit code.
int ParseArguments(int argc, char** argv, Options& options, bool& done) {
    // Each long name maps to its short letter, so one switch handles both forms. The row of nulls
    // ends the table for getopt_long.
    static const option kLong[] = {
        {"delay", required_argument, nullptr, 'd'},    {"fps", required_argument, nullptr, 'f'},
        {"cal-step", required_argument, nullptr, 's'}, {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, 'V'},        {nullptr, 0, nullptr, 0}};
    // Silences getopt's own messages. The leading colon in the option string makes a missing value
    // come back as ':' instead of '?', so the default case can tell it from an unknown option.
    opterr = 0;
    int c = 0;
    while ((c = getopt_long(argc, argv, ":d:f:s:hV", kLong, nullptr)) != -1) {
        switch (c) {
            case 'd':
                if (!cli::ParseWholeNumber(optarg, 0, 299, options.delay)) {
                    return cli::UsageError(argv[0],
                                           "--delay takes a whole number of frames 0..299, not '" +
                                               std::string(optarg) + "'");
                }
                break;
            case 'f':
                // Zero has to be refused because main divides by the frame rate for its heading.
                // The value is stored before its range is tested, but a failed test ends the run.
                if (!cli::ParseNumber(optarg, options.fps) || options.fps <= 0.0 ||
                    options.fps > 1000.0) {
                    return cli::UsageError(
                        argv[0], "--fps takes a frame rate above 0 and up to 1000, not '" +
                                     std::string(optarg) + "'");
                }
                break;
            case 's':
                if (!cli::ParseWholeNumber(optarg, 0, 100, options.calStep)) {
                    return cli::UsageError(argv[0],
                                           "--cal-step takes a whole number 0..100, not '" +
                                               std::string(optarg) + "'");
                }
                break;
            case 'h':
                PrintUsage(stdout);
                // Help and version return 0 just as a normal parse does, so done is what tells
                // main to stop. Arguments after them are not looked at.
                done = true;
                return 0;
            case 'V':
                std::printf("%s\n", kVersion);
                done = true;
                return 0;
            default:
                return cli::UsageError(argv[0], cli::OptionProblem(c, optopt, argv[optind - 1]));
        }
    }
    char* pqPath = nullptr;
    int exitCode = 0;
    // By default getopt_long moves operands behind the options, which is why the file may be named
    // first, as in the usage line. After the loop optind is at the first operand.
    if (!cli::TakeOperands(argc, argv, optind, 1, "no param_pq.xml given", &pqPath, exitCode)) {
        return exitCode;
    }
    options.pqPath = pqPath;
    return 0;
}

// Prints one block for a kind: the plan it ran with, a row of gains per axis, then the delays. The
// rows follow entry.axisCount, so r must hold gains and delays for at least that many axes, and
// the count must not exceed the three names in kAxis.
void PrintKind(const Response::PathEntry& entry, const Response::KindResponse& r) {
    const EISV3FrameProcess& plan = r.shape.plan;
    // The last number is how many slots of the window each solve writes back: a window of 45 with
    // horizonNum 40 gives 5.
    std::printf("  kind %d: solve every %d slot(s), window %d slots of %d frame(s), output %d\n",
                r.kind, plan.calStep, plan.windowNum, r.shape.slotFrames,
                plan.windowNum - plan.horizonNum);
    std::printf("    %-8s", "dB at Hz");
    // The frequencies take the same width as the gains below, so the columns line up. This relies
    // on r.gain being in the order of ReportFrequencies.
    for (double hz : Response::ReportFrequencies()) {
        std::printf(" %6.4g", hz);
    }
    std::printf("\n");
    static const char* const kAxis[] = {"X", "Y", "Z"};
    for (int32_t axis = 0; axis < entry.axisCount; ++axis) {
        std::printf("    %-8s", kAxis[axis]);
        for (double gain : r.gain[axis]) {
            // A gain of 1 prints as 0.0 and one of 0.5 as -6.0. The floor of 1e-6 limits the
            // result to -120 dB and keeps a zero gain away from log10.
            std::printf(" %6.1f", 20.0 * std::log10(std::max(gain, 1e-6)));
        }
        std::printf("\n");
    }
    std::printf("    low-frequency group delay:");
    for (int32_t axis = 0; axis < entry.axisCount; ++axis) {
        std::printf(" %s %.0f ms", kAxis[axis], 1000.0 * r.delaySeconds[axis]);
    }
    std::printf("\n");
    // The gains and delays above are printed in this case too, and the output of the unsolved runs
    // is part of them.
    if (r.unsolvedRuns > 0) {
        std::printf("    warning: %d solve(s) did not reach the tolerance (iteration limit)\n",
                    r.unsolvedRuns);
    }
}

}  // namespace

// Exits with the usage code for bad arguments or a delay that gives too large a window, with 1 for
// a file that cannot be read, and otherwise with 0, even when entries are incomplete or solves
// miss the tolerance.
int main(int argc, char** argv) {
    Options options;
    bool done = false;
    const int usage = ParseArguments(argc, argv, options, done);
    if (usage != 0 || done) {
        return usage;
    }
    // The reader's own log lines are not this tool's output.
    setenv("EIS_LOG_FILE", "/dev/null", /*overwrite=*/0);
    // The single --cal-step value fills both step arguments, and the one plan computed here is the
    // starting point for every entry.
    const AlgoDelayConfig plan = ComputeAlgoDelayConfig(
        static_cast<int32_t>(options.delay), kRecordingStream,
        static_cast<int32_t>(options.calStep), static_cast<int32_t>(options.calStep));
    // Tested before the file is read, so no entry is ever run with a refused plan.
    if (CheckAlgoDelayConfig(plan) != RC_Success) {
        return cli::UsageError(argv[0], "--delay " + std::to_string(options.delay) +
                                            " makes a window the solver cannot hold");
    }
    std::string error;
    const std::vector<Response::PathEntry> entries =
        Response::ReadPathEntries(options.pqPath, error);
    // The error text decides, not an empty list: a readable file without path-smoothing entries
    // prints the heading alone and exits with 0.
    if (!error.empty()) {
        std::fprintf(stderr, "eis_response: %s\n", error.c_str());
        return 1;
    }
    // The default 20 frames at 30 fps print as 667 ms.
    std::printf("delay %ld frames at %g fps (%.0f ms), recording stream\n", options.delay,
                options.fps, 1000.0 * static_cast<double>(options.delay) / options.fps);
    for (const Response::PathEntry& entry : entries) {
        std::printf("%s:%d: %s camera_index=%d algoType=%d stabMode=%d%s\n", options.pqPath.c_str(),
                    entry.line, entry.section.c_str(), entry.cameraIndex, entry.algoType,
                    entry.stabMode,
                    entry.complete ? "" : " (incomplete: the library stops reading here)");
        // After a failed read some weights may not have come from the file, so the entry is listed
        // but gets no response.
        if (!entry.complete) {
            continue;
        }
        if (entry.section == "PathSmooth5D") {
            std::printf("  (the feature path takes the X weights for both axes)\n");
        }
        const std::vector<int32_t> kinds = Response::KindsOf(entry);
        if (kinds.empty()) {
            std::printf("  no smoothing kind selects this entry\n");
        }
        // An entry can serve more than one kind, and each kind runs its own window shape, so each
        // gets a separate block.
        for (int32_t kind : kinds) {
            PrintKind(entry, Response::ResponseOf(entry, kind, plan, options.fps,
                                                  Response::ReportFrequencies()));
        }
    }
    return 0;
}
