// The CSV dumps of the raw sensor samples: exact rows and headers, nothing with the switch off,
// and an error per call when the dump directory is missing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/SensorDump.h"
#include "platform/AndroidLog.h"
#include "platform/TestSeams.h"
#include "tests/support/DumpWorkDir.h"

namespace {

using eis::platform::kLogError;
using eis::platform::testing::LogCapture;

constexpr const char* kPrefix = "d10_s1_20261223_120000";

// The dump routines put the same text between prefix and suffix, so the expected names here must
// follow theirs.
std::string FileOf(const std::string& suffix) {
    return std::string(kPrefix) + "_video_eisv3_" + suffix;
}

// What one routine writes to one file. Lines are held without their line ends, as they are
// compared with the lines read back.
struct DumpFile {
    std::string suffix;
    std::string header;
    std::vector<std::string> rows;  // of one call
};

// One dump routine behind a common signature, so that the same three tests can run on all kinds of
// sample.
struct SensorDumpCase {
    std::string name;
    // Appears in brackets at the start of the error line, so it must match the routine's logged
    // name.
    std::string routine;
    std::function<int32_t(uint8_t dumpSwitch, int32_t count)> dump;
    std::vector<DumpFile> files;  // in writing order
};

// The stamp needs more than 32 bits, so a narrowed count would show in the row. The gyro values
// are binary fractions and print exactly with six decimals.
GyroSample Gyro() {
    GyroSample s;
    s.timeStamp = 123456789012ULL;
    s.gyroX = 0.5;
    s.gyroY = -0.25;
    s.gyroZ = 1.0;
    return s;
}

// The list is passed in so that a case can supply fewer than two values.
OisInfo Ois(std::vector<double> data) {
    OisInfo s;
    s.sensorId = 2;
    s.timeStamp = 1000;
    s.data = std::move(data);
    return s;
}

SatDataStruct Sat() {
    SatDataStruct s;
    s.timeStamp = 33333.0;
    // Elements 1 to 9 in storage order, so a transposed or shifted matrix changes the row.
    for (int k = 0; k < 9; ++k) {
        s.satMatrix[k] = k + 1;
    }
    return s;
}

FovcInfo Fovc() {
    FovcInfo s;
    s.startCode = 12.5;
    s.endCode = 300.0;
    s.startTime = 1000;
    s.movingTime = 2000;
    return s;
}

// A negative stamp shows that the sign is kept. The seven values of a point all differ, so the row
// 1, 2, 4, 5 proves that indices 0, 1, 3 and 4 are the ones written.
FeatureDataInfo Features() {
    FeatureDataInfo s;
    s.timeStamp = -42;
    s.featurePoints = {{1, 2, 3, 4, 5, 6, 7}, {11, 12, 13, 14, 15, 16, 17}};
    return s;
}

const std::string kOisHeader = "frametime,sensorid,ois_x,ois_y";
const std::string kOisCalibrationHeader = "frametime,ois_x,ois_y";

// `dump` takes the switch first, while the save routines take the count first. Both are integers,
// so swapping them would still compile.
std::vector<SensorDumpCase> Cases() {
    return {
        {"Gyro",
         "save_gyro_data",
         [](uint8_t sw, int32_t n) { return save_gyro_data(Gyro(), n, sw, kPrefix); },
         {{"gyro.csv",
           "frametime,gyro_x,gyro_y,gyro_z",
           {"123456789012,0.500000,-0.250000,1.000000"}}}},
        {"Ois",
         "save_ois_data",
         [](uint8_t sw, int32_t n) {
             // Both files come from this one call; only ois.csv carries the sensor id.
             return save_ois_data(Ois({1.5, -2.0}), n, sw, kPrefix);
         },
         {{"ois.csv", kOisHeader, {"1000,2,1.500000,-2.000000"}},
          {"ois_calibration.csv", kOisCalibrationHeader, {"1000,1.500000,-2.000000"}}}},
        // A sample short of its y value is written with 0, never read past its list.
        {"OisWithOneValue",
         "save_ois_data",
         [](uint8_t sw, int32_t n) { return save_ois_data(Ois({1.5}), n, sw, kPrefix); },
         {{"ois.csv", kOisHeader, {"1000,2,1.500000,0.000000"}},
          {"ois_calibration.csv", kOisCalibrationHeader, {"1000,1.500000,0.000000"}}}},
        {"Sat",
         "save_sat_data",
         [](uint8_t sw, int32_t n) { return save_sat_data(Sat(), n, sw, kPrefix); },
         {{"sat.csv",
           "frametime,element0,element1,element2,element3,element4,element5,element6,element7,"
           "element8",
           {"33333.000000,1.000000,2.000000,3.000000,4.000000,5.000000,6.000000,7.000000,"
            "8.000000,9.000000"}}}},
        {"Fovc",
         "save_fovc_data",
         [](uint8_t sw, int32_t n) { return save_fovc_data(Fovc(), n, sw, kPrefix); },
         {{"fovc.csv",
           "satrtCode,endCode,startTime,movingTime",
           {"12.500000,300.000000,1000,2000"}}}},
        // One row per point: previous x and y, current x and y of the seven values.
        {"Feature",
         "save_feature_data",
         [](uint8_t sw, int32_t n) { return save_feature_data(Features(), n, sw, kPrefix); },
         {{"feature.csv",
           "frametime,pre_x,pre_y,cur_x,cur_y",
           {"-42,1.000000,2.000000,4.000000,5.000000",
            "-42,11.000000,12.000000,14.000000,15.000000"}}}},
    };
}

class SensorDump : public ::testing::TestWithParam<SensorDumpCase> {};

TEST_P(SensorDump, SwitchOffTouchesNoFile) {
    DumpWorkDir dir;
    // Count 0 is the call that would write the header, so it would create a file even before any
    // rows.
    EXPECT_EQ(GetParam().dump(/*dumpSwitch=*/0, /*count=*/0), 0);
    EXPECT_EQ(GetParam().dump(/*dumpSwitch=*/0xFE, /*count=*/0), 0);  // only bit 0 counts
    EXPECT_TRUE(dir.Files().empty());
}

// A count of 0 puts the header before the rows, and a later count appends rows alone. With two
// feature points per call, feature.csv ends up with 1 + 2 + 2 = 5 lines.
TEST_P(SensorDump, HeaderWithCountZeroThenRowsOnly) {
    DumpWorkDir dir;
    EXPECT_EQ(GetParam().dump(/*dumpSwitch=*/1, /*count=*/0), 0);
    EXPECT_EQ(GetParam().dump(/*dumpSwitch=*/0xFF, /*count=*/7), 0);
    for (const DumpFile& file : GetParam().files) {
        std::vector<std::string> expected{file.header};
        expected.insert(expected.end(), file.rows.begin(), file.rows.end());
        expected.insert(expected.end(), file.rows.begin(), file.rows.end());
        EXPECT_EQ(dir.Lines(FileOf(file.suffix)), expected) << file.suffix;
    }
    // Catches files beyond the listed ones, which the line comparison would not notice.
    EXPECT_EQ(dir.Files().size(), GetParam().files.size());
}

// The first file failing ends the call: a second file is written only after the first.
TEST_P(SensorDump, MissingDirectoryFailsEveryCall) {
    DumpWorkDir dir(/*withDumpDirectory=*/false);
    LogCapture log;
    // Both the header call and a later one must return 1: a failed open is reported each time, not
    // remembered.
    EXPECT_EQ(GetParam().dump(1, 0), 1);
    EXPECT_EQ(GetParam().dump(1, 1), 1);
    const std::string line = "[" + GetParam().routine +
                             "] Error: " + DumpPath(FileOf(GetParam().files.front().suffix)) +
                             " open failed!\n";
    // Exactly two equal lines, one per call, both naming the first file.
    EXPECT_EQ(log.Named(kLogError), (std::vector<std::string>{line, line}));
}

// The case name becomes the end of the test name, so it must be unique and limited to characters
// that GoogleTest accepts there, which rules out spaces.
INSTANTIATE_TEST_SUITE_P(Kinds, SensorDump, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
