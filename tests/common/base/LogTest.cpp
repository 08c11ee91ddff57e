#include <gtest/gtest.h>

#include <regex>

#include "common/base/Banner.h"
#include "common/base/Log.h"
#include "platform/TestSeams.h"

namespace {

using eis::platform::testing::LogCapture;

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

TEST(Banner, CarriesBuildTimeAndDateWithoutPrefix) {
    LogCapture capture;
    WriteStartupBanner();
    auto records = capture.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].priority, eis::platform::kLogWarn);
    std::regex banner(
        R"(Running bottom jello, Algo crash, Fovc close, Compiled at \d\d:\d\d:\d\d [A-Z][a-z]{2} [ \d]\d \d{4}\n)");
    EXPECT_TRUE(std::regex_match(records[0].text, banner)) << records[0].text;
}

}  // namespace
