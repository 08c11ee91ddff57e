/*
 * These tests run scoped timing blocks under different settings of two switches and look at what
 * they leave behind. The pmu switch yields a timing line in the log, the trace switch a begin and
 * an end marker, and each works without the other. Output appears when the scope is left, so the
 * blocks sit in a helper or in inner braces and the captures are read afterwards.
 */
#include <gtest/gtest.h>

#include <regex>

#include "common/base/Switches.h"
#include "common/base/TimedBlock.h"
#include "platform/AndroidLog.h"
#include "platform/TestSeams.h"

namespace {

using eis::platform::testing::LogCapture;
using eis::platform::testing::TraceCapture;

class TimedBlockTest : public ::testing::Test {
  protected:
    void Use(bool pmu, bool trace) {
        g_apiSwitch.pmuOpen.store(pmu);
        g_apiSwitch.traceOpen.store(trace);
    }
    // The switches are global, so both go off again for the tests that follow.
    void TearDown() override { Use(false, false); }
};

int RunTimedStep(bool fail) {
    EIS_TIMED_BLOCK(timer, "UpdateEISParams");
    if (fail) {
        return 1;  // the block still closes on this path
    }
    return 0;
}

TEST_F(TimedBlockTest, WritesTheTimingLineWithoutMarkersWhenOnlyPmuIsOn) {
    Use(true, false);
    LogCapture log;
    TraceCapture trace;
    RunTimedStep(false);
    RunTimedStep(true);
    auto lines = log.Texts(eis::platform::kLogInfo);
    ASSERT_EQ(lines.size(), 2u);
    // The step name is right-aligned: 22 spaces and the 15 characters of the name make 37.
    std::regex format(R"(\[ALGOTIME\] {22}UpdateEISParams cost: +\d+\.\d\d ms\n)");
    for (const auto& line : lines)
        EXPECT_TRUE(std::regex_match(line, format)) << line;
    // The prefix names the function that holds the block. It is part of the record text but not of
    // what Texts returns.
    EXPECT_EQ(log.Records()[0].text.rfind("[RunTimedStep.", 0), 0u);
    EXPECT_TRUE(trace.Events().empty());
}

TEST_F(TimedBlockTest, PairsMarkersOnTheSameThreadWhenTraceIsOn) {
    Use(false, true);
    LogCapture log;
    TraceCapture trace;
    {
        EIS_TIMED_BLOCK(outer, "process");
        RunTimedStep(true);
    }
    auto events = trace.Events();
    ASSERT_EQ(events.size(), 4u);
    // The inner block closes first, through its early return, which gives the order B, B, E, E.
    EXPECT_EQ(events[0].phase, 'B');
    EXPECT_EQ(events[0].name, "process");
    EXPECT_EQ(events[1].phase, 'B');
    EXPECT_EQ(events[1].name, "UpdateEISParams");
    EXPECT_EQ(events[2].phase, 'E');
    EXPECT_EQ(events[3].phase, 'E');
    for (const auto& e : events)
        EXPECT_EQ(e.tid, events[0].tid);
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(TimedBlockTest, AnEndIsOnlyWrittenForABlockThatBegan) {
    Use(false, false);
    TraceCapture trace;
    {
        EIS_TIMED_BLOCK(block, "initializeEISType");
        Use(false, true);  // switched on while the step runs
    }
    EXPECT_TRUE(trace.Events().empty());
}

TEST_F(TimedBlockTest, WritesNothingWhenBothSwitchesAreOff) {
    LogCapture log;
    TraceCapture trace;
    RunTimedStep(false);
    EXPECT_TRUE(log.Records().empty());
    EXPECT_TRUE(trace.Events().empty());
}

}  // namespace
