// The sensor-log reader: a well-formed folder loads completely; every malformed file is refused
// with a message naming the file and the line.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tools/LogFolder.h"
#include "tools/replay/DumpLog.h"
#include "tools/replay/SensorLog.h"

namespace {

const char kFramesHeader[] =
    "index,timestamp_ns,frame_period_us,frame_rate,exposure_us,readout_ms,src_width,src_height,"
    "dst_width,dst_height\n";
// The two stamps lie a thirtieth of a second apart in rising order, so writing the rows in reverse
// is enough to make a log whose time does not advance.
const char kFrame0[] = "0,1000000000,33333.3,30,10000,20,1280,720,1152,648\n";
const char kFrame1[] = "1,1033333333,33333.3,30,10000,20,1280,720,1152,648\n";

// The sound starting point for the refusal cases: they replace or remove one of these files, so
// the refusal must come from that file.
void WriteValidLog(const LogFolder& log) {
    log.Write("device.csv", "key,value\ncamera_index,2\ndelay_frames,6\n");
    log.Write("frames.csv", std::string(kFramesHeader) + kFrame0 + kFrame1);
    log.Write("gyro.csv", "timestamp_ns,x,y,z\n990000000,0.1,0.2,0.3\n992000000,0.1,0.2,-0.3\n");
    log.Write("ois.csv", "timestamp_ns,raw_x,raw_y,x,y\n990000000,1,2,0.5,0.25\n");
}

// Checks the last row of frames and gyro and the last column of several rows, which a reader that
// stops early or shifts its columns would get wrong.
TEST(SensorLog, LoadsEveryFileOfAWellFormedLog) {
    LogFolder folder;
    WriteValidLog(folder);
    SensorLog log;
    std::string error;
    ASSERT_TRUE(LoadSensorLog(folder.dir(), log, error)) << error;
    EXPECT_EQ(log.device.cameraIndex, 2);
    EXPECT_EQ(log.device.delayFrames, 6);
    ASSERT_EQ(log.frames.size(), 2u);
    EXPECT_EQ(log.frames[1].timestampNs, 1033333333);
    EXPECT_EQ(log.frames[1].dstHeight, 648);
    ASSERT_EQ(log.gyro.size(), 2u);
    EXPECT_DOUBLE_EQ(log.gyro[1].z, -0.3);
    ASSERT_EQ(log.ois.size(), 1u);
    EXPECT_EQ(log.ois[0].rawY, 2);
}

struct Malformed {
    const char* file;
    std::string text;  // empty: the file is removed
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Malformed. Without it a failing case would be printed as raw bytes.
void PrintTo(const Malformed& c, std::ostream* out) {
    *out << c.file << ": " << c.message;
}

class SensorLogRefusal : public ::testing::TestWithParam<Malformed> {};

// Damages one file of a valid log and expects the load to fail. The message is matched as a
// substring because the temporary folder's name differs from run to run.
TEST_P(SensorLogRefusal, NamesTheFileAndTheLine) {
    LogFolder folder;
    WriteValidLog(folder);
    const Malformed& c = GetParam();
    // Writing empty text would leave an empty file, which is a different fault from a missing one,
    // so the file is deleted instead.
    if (c.text.empty()) {
        std::remove((folder.dir() + "/" + c.file).c_str());
    } else {
        folder.Write(c.file, c.text);
    }
    SensorLog log;
    std::string error;
    EXPECT_FALSE(LoadSensorLog(folder.dir(), log, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
}

const char kFrameDumpHeader[] =
    "frame,frametime_us,exposure_us,zoomratio,sensorId,ipefullWidth,ipefullHeight,ipeoutWidth,"
    "ipeoutHeight,eissrcWidth,eissrcHeight,eisdstWidth,eisdstHeight,sensorfullWidth,"
    "sensorfullHeight,sensoroutWidth,sensoroutHeight\n";

// Gives the 17 fields of kFrameDumpHeader in its order; a column added there needs a value here.
// The time is in microseconds, and the 3 is the sensorId that the test expects as camera index.
std::string FrameDumpRow(int frame, long long us) {
    return std::to_string(frame) + "," + std::to_string(us) +
           ",9000,1.0,3,1280,720,1280,720,1280,720,1152,648,4000,3000,4000,3000\n";
}

// The dump has no readout column, so the caller must supply the value: 0.0 is refused with a
// message naming the option, and 16.5 ends up in the frames.
TEST(DumpLog, ReadsTheLibrarysOwnFrameAndGyroDumpsWithTheGivenReadout) {
    LogFolder folder;
    folder.Write("d10_s1_20260101_101010_video_eisv3_frame.csv",
                 kFrameDumpHeader + FrameDumpRow(7, 1000000) + FrameDumpRow(8, 1033333) +
                     FrameDumpRow(9, 1066667));
    folder.Write("d10_s1_20260101_101010_video_eisv3_gyro.csv",
                 "frametime,gyro_x,gyro_y,gyro_z\n990000000,0.1,0,0\n992000000,0.2,0,0\n");
    ASSERT_TRUE(IsDumpFolder(folder.dir()));
    SensorLog log;
    std::string error;
    EXPECT_FALSE(LoadDumpLog(folder.dir(), 0.0, log, error));
    EXPECT_NE(error.find("--readout-ms"), std::string::npos) << error;
    ASSERT_TRUE(LoadDumpLog(folder.dir(), 16.5, log, error)) << error;
    ASSERT_EQ(log.frames.size(), 3u);
    // The dump's 1033333 us must arrive as 1033333000 ns.
    EXPECT_EQ(log.frames[1].timestampNs, 1033333000);
    // The dump has no frame-rate column either. The stamps are 33333 and 33334 us apart, which is
    // 30 frames per second.
    EXPECT_EQ(log.frames[2].frameRate, 30);
    EXPECT_DOUBLE_EQ(log.frames[0].readoutMs, 16.5);
    EXPECT_EQ(log.frames[0].dstWidth, 1152);
    EXPECT_EQ(log.device.cameraIndex, 3);
    EXPECT_EQ(log.gyro.size(), 2u);

    // A second stream appended to the same dump starts with its header again: refused there.
    folder.Write("d10_s1_20260101_101010_video_eisv3_frame.csv",
                 kFrameDumpHeader + FrameDumpRow(7, 1000000) + kFrameDumpHeader);
    EXPECT_FALSE(LoadDumpLog(folder.dir(), 16.5, log, error));
    EXPECT_NE(error.find("_video_eisv3_frame.csv:3: frame \"frame\" is not an integer"),
              std::string::npos)
        << error;
}

// A std::string rather than a char array, so that the cases below can append literals to it with a
// plus sign.
const std::string kGyroHeader = "timestamp_ns,x,y,z\n";

INSTANTIATE_TEST_SUITE_P(
    Files, SensorLogRefusal,
    ::testing::Values(
        Malformed{"frames.csv", "", "frames.csv: cannot open"},
        Malformed{"frames.csv", "index,timestamp_ns\n", "frames.csv:1: header is"},
        Malformed{"frames.csv", kFramesHeader, "frames.csv:1: no frames"},
        Malformed{"frames.csv", std::string(kFramesHeader) + kFrame0 + "1,2,3\n",
                  "frames.csv:3: expected 10 fields, found 3"},
        Malformed{"frames.csv",
                  std::string(kFramesHeader) + "0,1000,33333,30,fast,20,1280,720,1152,648\n",
                  "frames.csv:2: exposure_us \"fast\" is not a finite number"},
        Malformed{"frames.csv", std::string(kFramesHeader) + kFrame1 + kFrame0,
                  "frames.csv:3: timestamp_ns 1000000000 does not advance"},
        Malformed{"frames.csv",
                  std::string(kFramesHeader) + "0,1000,33333,30,10000,20,1280,720,1300,648\n",
                  "frames.csv:2: the destination window is larger"},
        Malformed{"frames.csv",
                  std::string(kFramesHeader) + "4294967296,1000,33333,30,1,2,8,8,8,8\n",
                  "frames.csv:2: index 4294967296 is out of the 32-bit range"},
        Malformed{"gyro.csv", kGyroHeader + "1,0,0,0\n\n3,0,nan,0\n",
                  "gyro.csv:4: y \"nan\" is not a finite number"},
        Malformed{"gyro.csv", kGyroHeader + "5,0,0,0\n5,0,0,0\n",
                  "gyro.csv:3: timestamp_ns 5 does not advance"},
        Malformed{"gyro.csv", kGyroHeader, "gyro.csv:1: no gyro samples"},
        Malformed{"device.csv", "key,value\ncamera_index,1\nlens,wide\n",
                  "device.csv:3: unknown key \"lens\""},
        Malformed{"device.csv", "key,value\ndelay_frames,300\n",
                  "device.csv:2: delay_frames must lie in 0..299"},
        Malformed{"ois.csv", "timestamp_ns,raw_x,raw_y,x,y\n1,1.5,0,0,0\n",
                  "ois.csv:2: raw_x \"1.5\" is not an integer"}));

}  // namespace
