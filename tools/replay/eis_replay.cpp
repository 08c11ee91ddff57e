// eis_replay LOG_DIR OUT_DIR [--tuning DIR] [--lib PATH] [--readout-ms MS]: replays a sensor
// log (or a folder of the library's own debug dumps) through libEIS_NOVAR.so as a camera
// pipeline would and writes every result with the call's time.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/replay/DumpLog.h"
#include "tools/replay/ReplaySession.h"
#include "tools/replay/ResultWriter.h"
#include "tools/replay/SensorLog.h"

namespace {

struct Options {
    std::string logDir;
    std::string outDir;
    std::string tuningDir = "tuning";
    std::string library = "libEIS_NOVAR.so";
    double readoutMs = 0;  // only for a dump folder, which lacks it
};

// Takes options with their values and treats the rest as LOG_DIR, then OUT_DIR, so both kinds may
// be mixed in any order. An unknown option, a third directory or an option at the very end without
// its value falls through to the last branch and returns false.
bool ParseOptions(int argc, char** argv, Options& options) {
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--tuning" || arg == "--lib") && i + 1 < argc) {
            (arg == "--tuning" ? options.tuningDir : options.library) = argv[++i];
        } else if (arg == "--readout-ms" && i + 1 < argc) {
            options.readoutMs = std::atof(argv[++i]);
        } else if (arg.rfind("--", 0) != 0 && positional < 2) {
            (positional++ == 0 ? options.logDir : options.outDir) = arg;
        } else {
            return false;
        }
    }
    return positional == 2;
}

// Replays every frame; returns the number of calls that did not succeed.
int ReplayFrames(ReplaySession& session, const SensorLog& log, ResultWriter& writer) {
    int failures = 0;
    for (size_t call = 0; call < log.frames.size(); ++call) {
        const LogFrame& frame = log.frames[call];
        FrameOutcome outcome = session.Step(frame, log);
        // Written before the codes are checked, so a failed frame still gets its row. The number
        // passed is the position in the log, which can differ from the frame's own index.
        writer.Write(static_cast<int>(call), outcome);
        const bool windowFailed = outcome.windowCode != 0;
        if (windowFailed || outcome.code != 0) {
            // Only one of the two calls can have failed, because Step skips CalculateWarpInfo
            // after a failed window query.
            uint32_t code = windowFailed ? outcome.windowCode : outcome.code;
            std::fprintf(stderr, "frame %d: %s returned %s (0x%08x)\n", frame.index,
                         windowFailed ? "GetTimeInterval" : "CalculateWarpInfo",
                         ReturnCodeName(code), code);
            ++failures;
        }
        // Reports every 60 frames and once at the end: a log of 130 frames prints at 60, 120 and
        // 130.
        if ((call + 1) % 60 == 0 || call + 1 == log.frames.size()) {
            std::fprintf(stderr, "  replayed %zu/%zu frames\n", call + 1, log.frames.size());
        }
    }
    return failures;
}

}  // namespace

// Exit status 2 means bad arguments, 3 a refused log, and 1 a failure to open the outputs or the
// library, to start the session, or in at least one frame. 0 means that every call succeeded.
int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: %s LOG_DIR OUT_DIR [--tuning DIR] [--lib PATH] [--readout-ms MS]\n",
                     argv[0]);
        return 2;
    }
    SensorLog log;
    std::string error;
    // The folder's contents choose the loader. The readout option goes only to the dump loader,
    // since a regular log carries a readout for each frame.
    const bool loaded = IsDumpFolder(options.logDir)
                            ? LoadDumpLog(options.logDir, options.readoutMs, log, error)
                            : LoadSensorLog(options.logDir, log, error);
    if (!loaded) {
        std::fprintf(stderr, "%s: refused: %s\n", options.logDir.c_str(), error.c_str());
        return 3;
    }
    // The result is not checked because the folder may already exist; if it could not be created,
    // opening the files below fails and reports it. Only the last path component is created.
    mkdir(options.outDir.c_str(), 0755);
    ResultWriter writer;
    LoadedLibrary library;
    if (!writer.Open(options.outDir, error) || !library.Open(options.library, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // Declared after the library so that it is destroyed first: its destructor calls StopAlgo and
    // DestroyAlgo through pointers that are gone once the library is unloaded. Reordering these
    // objects would break the shutdown, on the early returns as well.
    ReplaySession session(library.entry(), log.device, options.tuningDir);
    std::string step;
    uint32_t code = session.Start(step);
    if (code != 0) {
        std::fprintf(stderr, "%s returned %s (0x%08x)\n", step.c_str(), ReturnCodeName(code), code);
        return 1;
    }
    // A failing frame does not end the run; the rest are still replayed and the count decides the
    // exit status.
    int failures = ReplayFrames(session, log, writer);
    std::fprintf(stderr, "%zu frames, %d failed calls; results in %s\n", log.frames.size(),
                 failures, options.outDir.c_str());
    return failures == 0 ? 0 : 1;
}
