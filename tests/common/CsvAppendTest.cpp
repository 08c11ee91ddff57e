// The shared mechanism of the debug CSV dumps: append-only files, headers on request, whole lines
// or none, and an error line naming the routine and the full path when the file cannot be opened.
#include <gtest/gtest.h>

#include <string>

#include "common/dump/CsvAppend.h"
#include "platform/AndroidLog.h"
#include "platform/TestSeams.h"
#include "tests/support/DumpWorkDir.h"

namespace {

using eis::platform::kLogError;
using eis::platform::testing::LogCapture;

constexpr CsvFile kTestFile{"./data/vendor/camera/%s_video_eisv3_test.csv", "a,b\n"};
constexpr const char* kFileName = "d3_s1_20261223_101010_video_eisv3_test.csv";
constexpr const char* kPrefix = "d3_s1_20261223_101010";

int32_t AppendRow(bool withHeader, int value) {
    return AppendCsv("save_test_data", kTestFile, kPrefix, withHeader,
                     [value](CsvAppender& out) { out.Line("%d,%d\n", value, value * 2); });
}

TEST(CsvAppend, AppendsToWhatIsThereAndHeadsOnRequest) {
    DumpWorkDir dir;
    EXPECT_EQ(AppendRow(true, 1), 0);
    EXPECT_EQ(AppendRow(false, 2), 0);
    // A later stream with the same prefix adds a second header; nothing is truncated.
    EXPECT_EQ(AppendRow(true, 3), 0);
    EXPECT_EQ(dir.Lines(kFileName), (std::vector<std::string>{"a,b", "1,2", "2,4", "a,b", "3,6"}));
}

TEST(CsvAppend, MissingDirectoryFailsEveryCallWithTheFullPath) {
    DumpWorkDir dir(/*withDumpDirectory=*/false);
    LogCapture log;
    EXPECT_EQ(AppendRow(true, 1), 1);
    EXPECT_EQ(AppendRow(false, 2), 1);
    const std::string line = "[save_test_data] Error: " + DumpPath(kFileName) + " open failed!\n";
    EXPECT_EQ(log.Named(kLogError), (std::vector<std::string>{line, line}));
    EXPECT_TRUE(dir.Files().empty());
}

TEST(CsvAppend, DropsALineLongerThan399CharactersWhole) {
    DumpWorkDir dir;
    const std::string fits(398, 'x');     // 399 with its line end
    const std::string tooLong(399, 'y');  // 400 with its line end
    EXPECT_EQ(AppendCsv("save_test_data", kTestFile, kPrefix, false,
                        [&](CsvAppender& out) {
                            out.Line("%s\n", tooLong.c_str());
                            out.Line("%s\n", fits.c_str());
                        }),
              0);
    EXPECT_EQ(dir.Lines(kFileName), (std::vector<std::string>{fits}));
}

}  // namespace
