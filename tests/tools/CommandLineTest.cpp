// The two command-line tools as a user runs them: --help and --version, usage errors that exit
// 64 and name what was wrong, --opt=value, strict numbers; the replay's coverage warnings and
// --strict, its default library and output folder; the checker on what is no tuning file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/LogFolder.h"

namespace {

const std::string kTuning = EIS_SOURCE_DIR "/tuning";

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs `program` with `arguments` (shell words) under a time limit, in a scratch folder.
ToolRun RunTool(const std::string& program, const std::string& arguments) {
    static LogFolder scratch;
    const std::string out = scratch.dir() + "/out.txt";
    const std::string err = scratch.dir() + "/err.txt";
    const std::string command =
        "EIS_LOG_FILE=/dev/null timeout 10 " + program + " " + arguments + " >" + out + " 2>" + err;
    const int status = std::system(command.c_str());
    ToolRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadAll(out);
    run.err = ReadAll(err);
    return run;
}

struct UsageCase {
    const char* program;
    const char* arguments;
    int exitCode;
    const char* stdoutHas;  // "" for nothing to look for
    const char* stderrHas;
};

TEST(CommandLine, HelpVersionAndUsageErrors) {
    const std::string check = EIS_TUNING_CHECK;
    const std::string replay = EIS_REPLAY;
    const std::string tuningPair = kTuning + "/param_algo.xml " + kTuning + "/param_pq.xml";
    const UsageCase cases[] = {
        {EIS_TUNING_CHECK, "--help", 0, "Usage: ", ""},
        {EIS_TUNING_CHECK, "--version", 0, "eis_tuning_check 0.", ""},
        {EIS_TUNING_CHECK, "", 64, "", "param_algo.xml and param_pq.xml are both needed"},
        {EIS_TUNING_CHECK, "--bogus a b", 64, "", "unknown option '--bogus'"},
        {EIS_TUNING_CHECK, "a b --device", 64, "", "option '--device' needs a value"},
        {EIS_TUNING_CHECK, "a b c", 64, "", "unexpected argument 'c'"},
        {EIS_REPLAY, "-h", 0, "--readout-ms MS", ""},
        {EIS_REPLAY, "--version", 0, "eis_replay 0.", ""},
        {EIS_REPLAY, "only_one", 64, "", "LOG_DIR and OUT_DIR are both needed"},
        {EIS_REPLAY, "a b --readout-ms abc", 64, "", "positive number of milliseconds, not 'abc'"},
        {EIS_REPLAY, "a b --readout-ms=20ms", 64, "", "not '20ms'"},
        {EIS_REPLAY, "a b --readout-ms -5", 64, "", "not '-5'"},
        {EIS_REPLAY, "a b --strict=1", 64, "", "option '--strict' takes no value"},
        {EIS_REPLAY, "-x a b", 64, "", "unknown option '-x'"},
    };
    for (const UsageCase& c : cases) {
        const ToolRun run = RunTool(c.program, c.arguments);
        const std::string what = std::string(c.program) + " " + c.arguments;
        EXPECT_EQ(run.exitCode, c.exitCode) << what << "\n" << run.err;
        EXPECT_NE(run.out.find(c.stdoutHas), std::string::npos) << what << "\n" << run.out;
        EXPECT_NE(run.err.find(c.stderrHas), std::string::npos) << what << "\n" << run.err;
        if (c.exitCode == 64) {
            EXPECT_NE(run.err.find("--help"), std::string::npos) << what;
        }
    }
    // Options go before, between or after the files, and take --opt=value.
    const ToolRun device = RunTool(
        check, "--device=" EIS_SOURCE_DIR "/tools/tuning_check/sample_device.xml " + tuningPair);
    EXPECT_EQ(device.exitCode, 0) << device.out;
    EXPECT_NE(device.out.find("Per-frame lookups of"), std::string::npos);
}

// What is no tuning file is named for what it is; a FIFO is never opened, so nothing waits for a
// writer that never comes (the run's time limit would show as exit 124).
TEST(CommandLine, CheckerNamesAFifoAndADirectoryWithoutWaiting) {
    LogFolder folder;
    const std::string fifo = folder.dir() + "/param_algo.xml";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const ToolRun onFifo =
        RunTool("timeout 1 " EIS_TUNING_CHECK, fifo + " " + kTuning + "/param_pq.xml");
    EXPECT_EQ(onFifo.exitCode, 2) << "124 is the time limit: " << onFifo.out;
    EXPECT_NE(onFifo.out.find(fifo + ":1: error: the file is not a regular file (a FIFO, device "
                                     "or socket), and the library reads only regular files"),
              std::string::npos)
        << onFifo.out;
    const ToolRun onFolder = RunTool(EIS_TUNING_CHECK, kTuning + "/param_algo.xml " + kTuning);
    EXPECT_EQ(onFolder.exitCode, 2);
    EXPECT_NE(onFolder.out.find(kTuning + ":1: error: the file is a directory, not a tuning file"),
              std::string::npos)
        << onFolder.out;
    EXPECT_EQ(onFolder.out.find("Line number=0"), std::string::npos);
}

TEST(CommandLine, ReplayLoadsTheLibraryByItsSonameAndCreatesTheOutputFolder) {
    LogFolder folder;
    folder.WriteClip(/*frames=*/12);
    const std::string out = folder.dir() + "/deep/er/out";
    const ToolRun run = RunTool(EIS_REPLAY, folder.dir() + " " + out + " --tuning=" + kTuning);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    struct stat info {};
    EXPECT_EQ(stat((out + "/results.csv").c_str(), &info), 0) << run.err;
    EXPECT_NE(run.err.find("12 frames, 0 failed calls, 0 frames without gyro samples"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("warning"), std::string::npos) << run.err;
    // The readout time is the sensor log's own; the option is for dump folders.
    const ToolRun readout = RunTool(EIS_REPLAY, folder.dir() + " " + out + " --readout-ms 20");
    EXPECT_EQ(readout.exitCode, 64);
    EXPECT_NE(readout.err.find("--readout-ms applies to a dump folder only"), std::string::npos)
        << readout.err;
}

struct CoverageCase {
    const char* name;
    int64_t gyroShiftNs;
    int gyroSamples;
    const char* stretch;  // the warning of the one stretch without samples
    const char* summary;
};

TEST(CommandLine, ReplayWarnsOfFramesWithoutGyroAndStrictFailsThem) {
    const CoverageCase cases[] = {
        // The gyro on another clock, an hour ahead: no frame's window holds a sample.
        {"shifted by an hour", 3600000000000LL, -1,
         "warning: frames 0 to 23 (24 frames) got no gyro sample: their windows span ",
         "gyro coverage: 24 of 24 frames without samples"},
        // The gyro file cut after 0.4 s of samples, stamped from 1 s, frames from 1.2 s.
        {"truncated", 0, 200, "warning: frames 7 to 23 (17 frames) got no gyro sample",
         "gyro coverage: 17 of 24 frames without samples"},
    };
    for (const CoverageCase& c : cases) {
        LogFolder folder;
        folder.WriteClip(/*frames=*/24, c.gyroShiftNs, c.gyroSamples);
        const std::string arguments =
            folder.dir() + " " + folder.dir() + "/out --tuning " + kTuning;
        const ToolRun lenient = RunTool(EIS_REPLAY, arguments);
        EXPECT_EQ(lenient.exitCode, 0) << c.name << "\n" << lenient.err;
        EXPECT_NE(lenient.err.find(c.stretch), std::string::npos) << c.name << "\n" << lenient.err;
        EXPECT_NE(lenient.err.find(c.summary), std::string::npos) << c.name << "\n" << lenient.err;
        const ToolRun strict = RunTool(EIS_REPLAY, arguments + " --strict");
        EXPECT_EQ(strict.exitCode, 1) << c.name << "\n" << strict.err;
        EXPECT_NE(strict.err.find("--strict: frames without sensor samples fail the replay"),
                  std::string::npos)
            << c.name;
    }
}

// OIS samples are counted on their own: a log whose ois.csv stops early warns for those frames.
TEST(CommandLine, ReplayWarnsOfFramesWithoutOisSamples) {
    LogFolder folder;
    folder.WriteClip(/*frames=*/24);
    std::string ois = "timestamp_ns,raw_x,raw_y,x,y\n";
    for (int k = 0; k < 400; ++k) {  // 1 kHz from 1 s to 1.4 s
        ois += std::to_string(1000000000LL + k * 1000000LL) + ",0,0,0.001,-0.001\n";
    }
    folder.Write("ois.csv", ois);
    const ToolRun run =
        RunTool(EIS_REPLAY, folder.dir() + " " + folder.dir() + "/out --tuning " + kTuning);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("got no OIS sample"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("ois.csv 1.000 s to 1.399 s"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("OIS coverage: "), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("gyro coverage"), std::string::npos) << run.err;
}

}  // namespace
