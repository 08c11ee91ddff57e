// A stream run with the trace switch on and EIS_TRACE_FILE set leaves a Chrome trace-event file
// that a trace viewer opens: strict JSON (read by nlohmann's parser as it stands), every begin
// matched by an end on its thread, a name for every thread, the timed blocks of start, per-frame
// selection and solve present. A trace path that cannot be written costs one warning line.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <pthread.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/AndroidLog.h"
#include "platform/SystemTrace.h"
#include "platform/TestSeams.h"

namespace {

using nlohmann::json;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ScratchFolder() {
    char folder[] = "/tmp/eis_trace_XXXXXX";
    EXPECT_NE(mkdtemp(folder), nullptr);
    return folder;
}

// What runs a built program in a cross build (qemu-aarch64), with a space; empty on the host.
std::string EmulatorPrefix() {
    const std::string emulator = EIS_EMULATOR;
    return emulator.empty() ? emulator : emulator + " ";
}

struct TracedRun {
    int exitStatus = -1;
    std::string trace;
};

// Runs the consumer on the sample tuning in a scratch folder with the trace switch property on.
TracedRun RunConsumerWithTrace() {
    const std::string dir = ScratchFolder();
    std::ofstream(dir + "/properties") << "vendor.eistnr.trace_switch_open=1\n";
    setenv("EIS_PROPERTIES", (dir + "/properties").c_str(), 1);
    setenv("EIS_TRACE_FILE", (dir + "/trace.json").c_str(), 1);
    setenv("EIS_LOG_FILE", (dir + "/log.txt").c_str(), 1);
    const std::string command = EmulatorPrefix() + EIS_STREAM_CONSUMER + " " +
                                EIS_SOURCE_DIR "/tuning > " + dir + "/out.txt";
    TracedRun run;
    run.exitStatus = std::system(command.c_str());
    run.trace = ReadFile(dir + "/trace.json");
    return run;
}

// The thread name of each thread id in the metadata events.
std::map<long, std::string> ThreadNames(const json& events) {
    std::map<long, std::string> names;
    for (const json& event : events) {
        if (event.at("ph") == "M" && event.at("name") == "thread_name") {
            names[event.at("tid").get<long>()] = event.at("args").at("name").get<std::string>();
        }
    }
    return names;
}

TEST(TraceFile, StreamWritesBalancedChromeTraceEvents) {
    const TracedRun run = RunConsumerWithTrace();
    ASSERT_EQ(run.exitStatus, 0) << "the consumer did not run the stream through";
    json events;
    ASSERT_NO_THROW(events = json::parse(run.trace)) << run.trace.substr(run.trace.size() - 200);
    ASSERT_TRUE(events.is_array());

    const std::map<long, std::string> names = ThreadNames(events);
    std::map<long, std::vector<std::string>> openPerThread;
    std::map<long, long long> lastTimePerThread;
    std::set<std::string> closedBlocks;
    for (const json& event : events) {
        ASSERT_TRUE(event.contains("name") && event.contains("ph") && event.contains("tid") &&
                    event.contains("pid"))
            << "incomplete event " << event.dump();
        if (event.at("ph") == "M") {
            continue;
        }
        ASSERT_TRUE(event.at("name").is_string() && event.at("ts").is_number_integer())
            << event.dump();
        const long tid = event.at("tid").get<long>();
        const std::string name = event.at("name").get<std::string>();
        EXPECT_EQ(names.count(tid), 1u) << "thread " << tid << " has no name event";
        const long long ts = event.at("ts").get<long long>();
        auto last = lastTimePerThread.find(tid);
        if (last != lastTimePerThread.end()) {
            EXPECT_GE(ts, last->second) << "time runs backwards on a thread";
        }
        lastTimePerThread[tid] = ts;

        std::vector<std::string>& open = openPerThread[tid];
        if (event.at("ph") == "B") {
            open.push_back(name);
        } else {
            ASSERT_EQ(event.at("ph"), "E");
            ASSERT_FALSE(open.empty()) << "end of " << name << " without a begin";
            EXPECT_EQ(open.back(), name) << "ends out of order";
            open.pop_back();
            closedBlocks.insert(name);
        }
    }
    for (const auto& [thread, open] : openPerThread) {
        EXPECT_TRUE(open.empty()) << open.size() << " blocks left open on thread " << thread;
    }
    for (const char* block :
         {"StartAlgo", "initializeFrameSequence", "initializeEISType", "CalculateWarpInfo",
          "UpdateEISParams", "UpdatePathSmooth5DParams", "UpdatePathSmooth3DParams", "process"}) {
        EXPECT_EQ(closedBlocks.count(block), 1u) << "no timed block " << block;
    }
}

// In this process: markers of two threads, the file read back while the process still runs.
TEST(TraceFile, IsCompleteJsonAfterEveryEventAndNamesEachThread) {
    const std::string path = ScratchFolder() + "/trace.json";
    setenv("EIS_TRACE_FILE", path.c_str(), 1);
    namespace trace = eis::platform;
    trace::TraceBegin("outer");
    json events = json::parse(ReadFile(path));
    ASSERT_EQ(events.size(), 2u) << events.dump();  // the thread's name, then its begin
    std::thread worker([] {
        pthread_setname_np(pthread_self(), "trace_worker");
        trace::TraceBegin("inner \"quoted\"");
        trace::TraceEnd();
        // A renamed thread is named again before its next event.
        pthread_setname_np(pthread_self(), "renamed");
        trace::TraceBegin("after rename");
        trace::TraceEnd();
    });
    worker.join();
    trace::TraceEnd();
    events = json::parse(ReadFile(path));
    std::vector<std::string> names;
    for (const json& event : events) {
        if (event.at("ph") == "M") {
            names.push_back(event.at("args").at("name").get<std::string>());
        }
    }
    char own[16] = {};
    pthread_getname_np(pthread_self(), own, sizeof(own));
    EXPECT_EQ(names, (std::vector<std::string>{own, "trace_worker", "renamed"}));
    EXPECT_EQ(events.size(), 3u + 6u);
    EXPECT_EQ(events[3].at("name"), "inner \"quoted\"");
    EXPECT_EQ(events.back().at("ph"), "E");
    EXPECT_EQ(events.back().at("name"), "outer");
}

TEST(TraceFile, APathThatCannotBeWrittenCostsOneWarning) {
    setenv("EIS_TRACE_FILE", "/nonexistent-folder/trace.json", 1);
    eis::platform::testing::LogCapture capture;
    for (int i = 0; i < 3; ++i) {
        eis::platform::TraceBegin("block");
        eis::platform::TraceEnd();
    }
    const auto warnings = capture.Texts(eis::platform::kLogWarn);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0],
              "trace file /nonexistent-folder/trace.json cannot be opened (No such file or "
              "directory): no trace is written");
}

}  // namespace
