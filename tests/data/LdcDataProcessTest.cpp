/*
 * Writes distortion tables to temporary files, loads them with LoadDistTable and inspects the
 * tables kept or the warnings logged. Type 1 is text with x and y values in pairs; types 2 and 4
 * are raw floats, a whole x table followed by a whole y table. A table that cannot be used is not
 * stored: text then returns 1 and raw returns 255, with a warning naming path and lens.
 * InitialParam loads the configured entries in order, and GetData later finds a table by lens id
 * under key 1.
 */
#include "data/LdcDataProcess.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/AndroidLog.h"
#include "platform/TestSeams.h"

using eis::platform::kLogError;
using eis::platform::kLogWarn;
using eis::platform::testing::LogCapture;

namespace {

// Values per axis in a raw file, 786'432; a complete file holds twice that many floats.
constexpr size_t kRawValues = 1024 * 768;

// The path matters when the entry goes in through InitialParam; tests calling LoadDistTable pass
// the file separately and can leave it empty.
LdcTableEntry Entry(int32_t width, int32_t height, const std::string& path = "") {
    LdcTableEntry entry;
    entry.ldcCaliWidth = 4096;
    entry.ldcCaliHeight = 3072;
    entry.ldcTableWidth = width;
    entry.ldcTableHeight = height;
    entry.LDCPath = path;
    return entry;
}

std::string TempPath(const std::string& name) {
    return ::testing::TempDir() + name;
}

// The stream is a temporary, destroyed at the end of the statement, so the content is flushed and
// the file closed before a caller opens it.
std::string WriteText(const std::string& name, const std::string& content) {
    const std::string path = TempPath(name);
    std::ofstream(path) << content;
    return path;
}

// A raw table of `count` floats: x values 1.0 and y values 768.0 (the second half).
std::string WriteRaw(const std::string& name, size_t count) {
    // A count up to kRawValues gives x values alone, since the loop below then has nothing to
    // change.
    std::vector<float> values(count, 1.0f);
    for (size_t k = kRawValues; k < count; ++k) {
        values[k] = 768.0f;
    }
    const std::string path = TempPath(name);
    FILE* file = std::fopen(path.c_str(), "wb");
    // An empty vector may have no data pointer to write from. The file has been created by fopen
    // either way, so count 0 yields an empty file.
    if (!values.empty()) {
        std::fwrite(values.data(), sizeof(float), values.size(), file);
    }
    std::fclose(file);
    return path;
}

// Gives one number per line. A 5 by 4 layout needs 2 * 5 * 4 = 40 of them, an x and a y for each
// point.
std::string Numbers(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += std::to_string(i) + ".000000\n";
    }
    return text;
}

// The outermost rows and columns are dropped, so 5 by 4 becomes 3 by 2. The expected values fit x
// at position 2 * (5 * row + column) and y right behind it: row 1, column 1 gives 12 and 13, row
// 2, column 1 gives 22 and 23.
TEST(LdcProcess, TextTableKeepsTheInteriorPoints) {
    LdcDataProcess ldc(kLdcTypeText);
    const std::string path = std::string(EIS_TEST_DATA_DIR) + "/data/ldc_text_5x4.txt";
    ASSERT_EQ(0, ldc.LoadDistTable(path, 77, Entry(5, 4), kLdcTypeText));
    ASSERT_EQ(1u, ldc.Tables().size());
    const LdcStruct& table = ldc.Tables()[0];
    EXPECT_EQ(std::vector<float>({12, 14, 16, 22, 24, 26}), table.tableX);
    EXPECT_EQ(std::vector<float>({13, 15, 17, 23, 25, 27}), table.tableY);
    EXPECT_EQ(3, table.tableW);
    EXPECT_EQ(2, table.tableH);
    EXPECT_EQ(4096, table.ldcCaliWidth);
    EXPECT_EQ(3072, table.ldcCaliHeight);
    EXPECT_EQ(77, table.lensId);
}

// No values at all is accepted although the layout asks for 40; the table is stored with empty
// axes and keeps its place in the list.
TEST(LdcProcess, EmptyTextTableCountsAsLoaded) {
    LdcDataProcess ldc(3);
    EXPECT_EQ(0, ldc.LoadDistTable(WriteText("ldc_empty.txt", ""), 1, Entry(5, 4), 3));
    ASSERT_EQ(1u, ldc.Tables().size());
    EXPECT_TRUE(ldc.Tables()[0].tableX.empty());
    EXPECT_TRUE(ldc.Tables()[0].tableY.empty());
}

TEST(LdcProcess, UnusableTextTablesAreMissing) {
    // The rows with a bad value still hold 40 lines, so the value is what fails, not the count.
    // The negative layout multiplies to a plausible 20 points and must be caught by its sign;
    // 100000 * 100000 does not fit 32 bits.
    struct Case {
        const char* name;
        std::string content;
        int32_t width, height;
    } const cases[] = {
        {"short by one", Numbers(39), 5, 4},
        {"one value too many", Numbers(41), 5, 4},
        {"non-numeric", "1.0\nabc\n" + Numbers(38), 5, 4},
        {"NaN value", "nan\n" + Numbers(39), 5, 4},
        {"infinite value", Numbers(39) + "1e99\n", 5, 4},
        {"layout without rows", Numbers(40), 5, 0},
        {"negative layout", Numbers(40), -5, -4},
        {"oversized layout", Numbers(40), 100000, 100000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        LdcDataProcess ldc(kLdcTypeText);
        const std::string path = WriteText("ldc_bad.txt", c.content);
        EXPECT_EQ(1, ldc.LoadDistTable(path, 9, Entry(c.width, c.height), kLdcTypeText));
        // Nothing partly read may stay in the list, where a lookup by lens would find it.
        EXPECT_TRUE(ldc.Tables().empty());
        const std::vector<std::string> warnings = log.Named(kLogWarn);
        ASSERT_EQ(1u, warnings.size());
        EXPECT_EQ("[LoadDistTable] Warning: calibrationTable open failed! Fail path " + path +
                      ", LensId 9\n",
                  warnings[0]);
    }
}

// The return code and the wording depend on the type: 1 for text, 255 and the "H" wording for raw.
TEST(LdcProcess, MissingFilesGiveTheWarningOfTheirKind) {
    struct Case {
        int32_t type;
        int32_t ret;
        const char* prefix;
    } const cases[] = {
        {1, 1, "[LoadDistTable] Warning: calibrationTable open failed! Fail path "},
        {2, 255, "[LoadDistTable] Warning: H calibrationTable open failed! Fail path "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        LogCapture log;
        LdcDataProcess ldc(c.type);
        const std::string path = TempPath("no_such_table.txt");
        EXPECT_EQ(c.ret, ldc.LoadDistTable(path, 3, Entry(5, 4), c.type));
        EXPECT_TRUE(ldc.Tables().empty());
        ASSERT_EQ(1u, log.Named(kLogWarn).size());
        EXPECT_EQ(std::string(c.prefix) + path + ", LensId 3\n", log.Named(kLogWarn)[0]);
    }
}

TEST(LdcProcess, RawTableIsScaledToTheCalibrationSize) {
    LdcDataProcess ldc(2);
    // Extra bytes after the two tables are not read.
    ASSERT_EQ(0,
              ldc.LoadDistTable(WriteRaw("ldc_raw.bin", 2 * kRawValues + 5), 5, Entry(35, 27), 2));
    ASSERT_EQ(1u, ldc.Tables().size());
    const LdcStruct& table = ldc.Tables()[0];
    ASSERT_EQ(kRawValues, table.tableX.size());
    ASSERT_EQ(kRawValues, table.tableY.size());
    EXPECT_EQ(4.0f, table.tableX.front());  // 1 * 4096 / 1024
    EXPECT_EQ(4.0f, table.tableX.back());
    // The factor is a rounded 1/768, so the first y is compared with the same float expression and
    // the last one with 3072 within a small tolerance.
    EXPECT_EQ(768.0f * 3072.0f * 0.0013020834f, table.tableY.front());
    EXPECT_NEAR(3072.0f, table.tableY.back(), 1e-3f);
    // A raw table keeps its fixed 1024 by 768 grid; the 35 by 27 from the entry does not change
    // it.
    EXPECT_EQ(1024, table.tableW);
    EXPECT_EQ(768, table.tableH);
}

TEST(LdcProcess, ShortRawTablesAreMissing) {
    // One float short in the y table, one short in the x table with no y at all, and an empty
    // file. Unlike an empty text file, an empty raw file does not count as loaded.
    const size_t sizes[] = {2 * kRawValues - 1, kRawValues - 1, 0};
    for (size_t size : sizes) {
        SCOPED_TRACE(size);
        LogCapture log;
        LdcDataProcess ldc(4);
        EXPECT_EQ(255, ldc.LoadDistTable(WriteRaw("ldc_short.bin", size), 5, Entry(35, 27), 4));
        EXPECT_TRUE(ldc.Tables().empty());
        EXPECT_EQ(std::vector<std::string>{"[LoadDistTable] fread length error!"},
                  log.Named(kLogError));
    }
}

// Raw values that are, or become at the calibration scale, NaN or infinite would reach the warp:
// such a table is missing, with the warning of a missing raw table.
TEST(LdcProcess, RawTablesWithNonFiniteValuesAreMissing) {
    // The last case is finite in the file but not after scaling: 3.0e38 * 32767 / 1024 is about
    // 9.6e39, beyond the float maximum of about 3.4e38. Checking the values before scaling would
    // therefore not be enough.
    struct Case {
        const char* name;
        size_t index;
        float value;
        int32_t caliWidth;
    } const cases[] = {
        {"NaN x", 17, std::nanf(""), 4096},
        {"infinite y", kRawValues + 3, -INFINITY, 4096},
        {"x overflowing at the calibration width", 0, 3.0e38f, 32767},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> values(2 * kRawValues, 1.0f);
        // A single bad value among the 1'572'864 is enough to lose the table.
        values[c.index] = c.value;
        const std::string path = TempPath("ldc_nonfinite.bin");
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(values.data(), sizeof(float), values.size(), file);
        std::fclose(file);
        LdcTableEntry entry = Entry(35, 27);
        entry.ldcCaliWidth = c.caliWidth;
        LogCapture log;
        LdcDataProcess ldc(2);
        EXPECT_EQ(255, ldc.LoadDistTable(path, 6, entry, 2));
        EXPECT_TRUE(ldc.Tables().empty());
        // Texts gives the message without the bracketed function name that Named puts in front.
        EXPECT_EQ(std::vector<std::string>{"Warning: H calibrationTable open failed! Fail path " +
                                           path + ", LensId 6\n"},
                  log.Texts(kLogWarn));
    }
}

// Only regular files are read: a FIFO without a writer would block the start in its open, and a
// directory or a device would be read as a table. Each is missing, text or raw.
TEST(LdcProcess, NonRegularFilesAreMissing) {
    const std::string folder = TempPath("ldc_folder");
    const std::string fifo = TempPath("ldc_fifo");
    // A FIFO left over from an interrupted run would make mkfifo fail with EEXIST, so it is
    // removed first. An existing folder is simply reused.
    std::remove(fifo.c_str());
    ASSERT_TRUE(mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // /dev/zero never ends, so a raw read from it would succeed and give a full table of zeros; a
    // length check alone could not refuse it.
    for (const std::string& path : {folder, fifo, std::string("/dev/zero")}) {
        for (int32_t type : {kLdcTypeText, 2}) {
            SCOPED_TRACE(path + " type " + std::to_string(type));
            LogCapture log;
            LdcDataProcess ldc(type);
            EXPECT_EQ(type == kLdcTypeText ? 1 : 255,
                      ldc.LoadDistTable(path, 4, Entry(5, 4), type));
            EXPECT_TRUE(ldc.Tables().empty());
            EXPECT_EQ(1u, log.Texts(kLogWarn).size());
            // No read error is logged, which shows that the raw loader gave up before trying to
            // read the table.
            EXPECT_TRUE(log.Texts(kLogError).empty());
        }
    }
    std::remove(fifo.c_str());
    rmdir(folder.c_str());
}

// Two entries share one lens id, and the first in the configuration must answer. The second is
// loaded from an empty file, so the number of values in the answer tells which table was used: 6
// or 0.
TEST(LdcProcess, LookupByLensWithKeyOne) {
    LdcDataProcess ldc(kLdcTypeText);
    const std::string path = std::string(EIS_TEST_DATA_DIR) + "/data/ldc_text_5x4.txt";
    const std::string empty = WriteText("ldc_empty2.txt", "");
    auto config = std::make_shared<LdcConfig>();
    LdcTableEntry first = Entry(5, 4, path);
    first.camKey = (1 << 16) | 2;
    first.lensType = 3;
    LdcTableEntry sameLens = Entry(5, 4, empty);
    sameLens.camKey = first.camKey;
    sameLens.lensType = first.lensType;
    config->tables = {first, sameLens};
    ASSERT_EQ(0, ldc.InitialParam(config));
    // Tables with the same lens id are both kept; the choice between them is made at lookup.
    ASSERT_EQ(2u, ldc.Tables().size());

    const int32_t lensId = MakeLensId(first.camKey, 3);
    // The key moves up 16 bits and the lens type fills the low part, so bit 16 of the key ends at
    // bit 32 and is lost. Keys that differ in their upper half alone give the same id.
    EXPECT_EQ((2 << 16) | 3, lensId);  // the camera position shifts out of the 32 bits
    struct Case {
        uint32_t key;
        int32_t lensId;
        int32_t ret;
        size_t values;
    } const cases[] = {
        {1, lensId, 0, 6},      // the first table of the lens, never the second
        {0, lensId, 1, 0},      // wrong key: not looked at
        {1, lensId + 1, 0, 0},  // no such lens: 0, record unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A fresh query has empty axes, so a size of 0 afterwards means nothing was filled in. For
        // an unknown lens this is the sole sign, since the call still returns 0.
        auto query = std::make_shared<LdcStruct>();
        query->lensId = c.lensId;
        SharedRecord record = query;
        EXPECT_EQ(c.ret, ldc.GetData(c.key, record));
        EXPECT_EQ(c.values, static_cast<LdcStruct*>(record.get())->tableX.size());
    }
}

// Tables come from the configuration, not from pushes, so even a null sample is accepted and
// raises the count, where the gyro processor refuses it.
TEST(LdcProcess, PushesAreCountedOnly) {
    LdcDataProcess ldc(1);
    EXPECT_EQ(0, ldc.PushData(nullptr));
    EXPECT_EQ(1, ldc.DataCount());
}

}  // namespace
