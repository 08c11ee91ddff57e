/*
 * These tests capture log records and compare their priority, tag and text. They cover the
 * function and line prefix, the conditional debug macro, the cut at the maximum line length and
 * the startup banner. The capture must exist before the line under test is written.
 */
#include <gtest/gtest.h>

#include <regex>

#include "common/base/Banner.h"
#include "common/base/Log.h"
#include "platform/TestSeams.h"

namespace {

using eis::platform::testing::LogCapture;

// Leaves a trace of its own evaluation, so a test can tell whether a macro expanded its arguments.
int CountingArgument(int* calls) {
    ++*calls;
    return *calls;
}

TEST(Log, PrefixesFunctionAndLeftAlignedLine) {
    LogCapture capture;
    EIS_LOGE("step failed, ret[%s]", "RC_Error");
    auto records = capture.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].priority, eis::platform::kLogError);
    EXPECT_EQ(records[0].tag, "EIS_NOVAR026_ALGO");
    EXPECT_TRUE(std::regex_match(
        records[0].text, std::regex(R"(\[TestBody\.\d[\d ]{3}\] step failed, ret\[RC_Error\])")))
        << records[0].text;
}

TEST(Log, DebugLinesDoNotEvaluateArgumentsWhenOff) {
    LogCapture capture;
    int calls = 0;
    EIS_LOGD_IF(false, "value %d", CountingArgument(&calls));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(capture.Records().empty());
    EIS_LOGD_IF(true, "value %d", CountingArgument(&calls));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(capture.Texts(eis::platform::kLogDebug), std::vector<std::string>{"value 1"});
}

// A line longer than the device logger keeps (a 64 MiB path in a start record) is cut to the
// logger's length and marked; a line of exactly that length is written whole.
TEST(Log, LongLinesAreCutAndMarked) {
    using eis::platform::kLogCutMark;
    using eis::platform::kLogError;
    using eis::platform::kMaxLogLineBytes;
    const std::string mark = kLogCutMark;
    const std::string fits(kMaxLogLineBytes, 'f');
    LogCapture capture;
    // 64u << 20 is 67,108,864 characters, far beyond the limit.
    EIS_LOGE("eisAlgo[%s]", std::string(64u << 20, 'p').c_str());
    LogWrite(kLogError, EIS_TAG_ALGO, "%s", fits.c_str());
    // One byte over the limit, the smallest input that must be cut.
    LogWrite(kLogError, EIS_TAG_ALGO, "%s!", fits.c_str());
    auto records = capture.Records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].text.size(), kMaxLogLineBytes);
    EXPECT_EQ(records[0].text.rfind("[TestBody.", 0), 0u);
    EXPECT_NE(records[0].text.find("] eisAlgo[ppp"), std::string::npos);
    // The mark counts towards the limit, so the last kept character sits directly before it.
    EXPECT_EQ(records[0].text.substr(kMaxLogLineBytes - mark.size() - 1), "p" + mark);
    EXPECT_EQ(records[1].text, fits);
    EXPECT_EQ(records[2].text, fits.substr(0, kMaxLogLineBytes - mark.size()) + mark);
}

TEST(Banner, CarriesBuildTimeAndDateWithoutPrefix) {
    LogCapture capture;
    WriteStartupBanner();
    auto records = capture.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].priority, eis::platform::kLogWarn);
    // The day is padded with a space when below 10, as in __DATE__, hence the space or digit in
    // front.
    std::regex banner(
        R"(Running bottom jello, Algo crash, Fovc close, Compiled at \d\d:\d\d:\d\d [A-Z][a-z]{2} [ \d]\d \d{4}\n)");
    EXPECT_TRUE(std::regex_match(records[0].text, banner)) << records[0].text;
}

}  // namespace
