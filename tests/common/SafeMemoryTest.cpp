/*
 * These tests check the bookkeeping of the allocator wrappers through two global counters: a count
 * of live blocks, which falls on release, and a byte total, which only grows. The counters belong
 * to the whole process, so the fixture notes their values before each test and the checks compare
 * differences. The log side is checked with a capture, and tracing is switched on just around the
 * calls concerned.
 */
#include <gtest/gtest.h>

#include "common/base/Switches.h"
#include "common/memory/SafeMemory.h"
#include "platform/AndroidLog.h"
#include "platform/TestSeams.h"

namespace {

using eis::platform::testing::LogCapture;

class SafeMemory : public ::testing::Test {
  protected:
    // Takes the baseline, since blocks allocated by earlier tests may already be counted.
    void SetUp() override {
        m_count = g_safeAllocCount.load();
        m_total = g_safeAllocTotal.load();
    }
    int32_t CountDelta() const { return g_safeAllocCount.load() - m_count; }
    int32_t TotalDelta() const { return g_safeAllocTotal.load() - m_total; }

  private:
    int32_t m_count = 0;
    int32_t m_total = 0;
};

TEST_F(SafeMemory, CountsLiveBlocksAndTotalBytes) {
    void* a = SafeNew(100);
    void* b = SafeNew(50);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    SafeDelete(a);
    EXPECT_EQ(CountDelta(), 1);
    // 100 + 50 = 150, though the first block is already released here.
    EXPECT_EQ(TotalDelta(), 150);
    SafeDelete(b);
    EXPECT_EQ(CountDelta(), 0);
    EXPECT_EQ(TotalDelta(), 150);  // the total never shrinks
}

TEST_F(SafeMemory, RefusesZeroAndNegativeSizesWithAWarning) {
    LogCapture capture;
    EXPECT_EQ(SafeNew(0), nullptr);
    EXPECT_EQ(SafeNew(-3), nullptr);
    EXPECT_EQ(capture.Texts(eis::platform::kLogWarn),
              (std::vector<std::string>{"the memory size 0 you want to malloced is negative!!",
                                        "the memory size -3 you want to malloced is negative!!"}));
    EXPECT_EQ(CountDelta(), 0);
    EXPECT_EQ(TotalDelta(), 0);
}

TEST_F(SafeMemory, DeletingNullChangesNothingAndWritesNothing) {
    LogCapture capture;
    // Tracing is on so that a line written for the null pointer would be captured.
    g_apiSwitch.workflowOpen.store(true);
    SafeDelete(nullptr);
    g_apiSwitch.workflowOpen.store(false);
    EXPECT_TRUE(capture.Records().empty());
    EXPECT_EQ(CountDelta(), 0);
}

TEST_F(SafeMemory, TracesEachCallBehindTheWorkflowSwitch) {
    LogCapture capture;
    g_apiSwitch.workflowOpen.store(true);
    void* block = SafeNewInner("pool.cpp", "MThreadCreate", 42, 16);
    SafeDelete(block);
    g_apiSwitch.workflowOpen.store(false);
    auto lines = capture.Texts(eis::platform::kLogDebug);
    ASSERT_EQ(lines.size(), 2u);
    // Finding the text at position 0 is a prefix check. The total that follows depends on earlier
    // allocations, so it is left open.
    EXPECT_EQ(
        lines[0].rfind("pool.cpp MThreadCreate 42 - memory - malloced memory 16 of total ", 0), 0u)
        << lines[0];
    EXPECT_NE(lines[0].find(" times "), std::string::npos);
    EXPECT_EQ(lines[1].rfind("- memory - free memory 0x", 0), 0u) << lines[1];
}

}  // namespace
