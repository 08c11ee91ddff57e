// A stream run with the trace switch on and EIS_TRACE_FILE set leaves a Chrome trace-event file
// that a trace viewer opens: JSON, every begin matched by an end on its thread, the timed blocks
// of start, per-frame selection and solve present.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "JsonValue.h"

namespace {

using eis::test::JsonValue;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The trace-event array form may end without its closing bracket, after a trailing comma, so
// that a trace cut short by a crash still opens; complete it the way the viewers do.
std::string CompletedArray(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.pop_back();
    }
    if (!text.empty() && text.back() == ']') {
        return text;
    }
    if (!text.empty() && text.back() == ',') {
        text.pop_back();
    }
    return text + "]";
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
    char folder[] = "/tmp/eis_trace_XXXXXX";
    EXPECT_NE(mkdtemp(folder), nullptr);
    const std::string dir = folder;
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

TEST(TraceFile, StreamWritesBalancedChromeTraceEvents) {
    const TracedRun run = RunConsumerWithTrace();
    ASSERT_EQ(run.exitStatus, 0) << "the consumer did not run the stream through";
    ASSERT_FALSE(run.trace.empty());
    ASSERT_EQ(run.trace.front(), '[') << "not the trace-event array form";

    std::string error;
    const auto events = eis::test::ParseJson(CompletedArray(run.trace), &error);
    ASSERT_TRUE(events.has_value()) << error;
    ASSERT_EQ(events->kind, JsonValue::Kind::Array);

    std::map<double, std::vector<std::string>> openPerThread;
    std::map<double, double> lastTimePerThread;
    std::set<std::string> closedBlocks;
    for (const JsonValue& event : events->items) {
        const JsonValue* name = event.Member("name");
        const JsonValue* phase = event.Member("ph");
        const JsonValue* tid = event.Member("tid");
        const JsonValue* ts = event.Member("ts");
        ASSERT_TRUE(name && phase && tid && ts && event.Member("pid")) << "incomplete event";
        ASSERT_EQ(name->kind, JsonValue::Kind::String);
        ASSERT_EQ(ts->kind, JsonValue::Kind::Number);
        auto last = lastTimePerThread.find(tid->number);
        if (last != lastTimePerThread.end()) {
            EXPECT_GE(ts->number, last->second) << "time runs backwards on a thread";
        }
        lastTimePerThread[tid->number] = ts->number;

        std::vector<std::string>& open = openPerThread[tid->number];
        if (phase->text == "B") {
            open.push_back(name->text);
        } else {
            ASSERT_EQ(phase->text, "E");
            ASSERT_FALSE(open.empty()) << "end of " << name->text << " without a begin";
            EXPECT_EQ(open.back(), name->text) << "ends out of order";
            open.pop_back();
            closedBlocks.insert(name->text);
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

}  // namespace
