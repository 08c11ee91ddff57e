// The CSV dumps of the smoothing results: which ring frame each driver call writes, when the
// header goes first, and the row of the gyro path and of the feature path.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "algo/FeatureOutDump.h"
#include "algo/PathDump.h"
#include "geometry/FeatureInfo.h"
#include "tests/support/DumpWorkDir.h"

namespace {

constexpr const char* kPrefix = "d5_s1_20261223_120000";
const std::string kRotOut = std::string(kPrefix) + "_video_eisv3_rot_out.csv";
const std::string kFeatureOut = std::string(kPrefix) + "_video_eisv3_feature_out.csv";
const std::string kRotHeader =
    "frame,x_rot_cur,y_rot_cur,z_rot_cur,x_rot_old,y_rot_old,z_rot_old,osqpRetStatus,"
    "isOsqpBypass,gyroStd";
const std::string kFeatureHeader =
    "frame,x_feature_cur,y_feature_cur,x_feature_old,y_feature_old,digReduceFactor,xPannningRot,"
    "yPannningRot,osqpStateX,osqpStateY";

// Ring entry k holds frame k, with frame id 100 + k with recognisable path values.
FrameRing DumpRing() {
    FrameRing ring(kFrameRingSize);
    for (int32_t k = 0; k < kFrameRingSize; ++k) {
        frameInfo& frame = ring.Claim(k);
        frame.m_frameStruct.frameId = 100 + k;
        frame.m_centerGyro.x = 0.001 * k;
        frame.m_centerGyro.y = 0.5;
        frame.m_centerGyro.z = -0.25;
        frame.m_smoothedCenter.x = 1.0;
        frame.m_smoothedCenter.y = 2.0;
        frame.m_smoothedCenter.z = 3.0;
        GyroDataStruct row;
        row.gyroStd = 0.125f;
        frame.m_gyroGrid.assign(2, row);
        frame.m_featureInfo = std::make_shared<FeatureInfo>();
        frame.m_featureInfo->featPathX = k;
        frame.m_featureInfo->featPathY = -1.5;
        frame.m_featureInfo->digPathX = 2.25;
        frame.m_featureInfo->digPathY = -3.0;
        frame.m_featureInfo->digReduceFactor = 0.75f;
        frame.m_isPannningRotX = 1;
        frame.m_isPannningRotY = 0;
    }
    return ring;
}

std::string RotRow(int32_t slot) {
    char x[32];
    std::snprintf(x, sizeof(x), "%lf", 0.001 * slot);
    return std::to_string(100 + slot) + "," + x +
           ",0.500000,-0.250000,1.000000,2.000000,3.000000,-2,1,0.125000";
}

std::string FeatureRow(int32_t slot) {
    return std::to_string(100 + slot) + "," + std::to_string(slot) +
           ".000000,-1.500000,2.250000,-3.000000,0.750000,1,0,4,-5";
}

// The driver's call for frame n: both dumps, with h = delayNum - calStep.
void DumpPaths(const FrameRing& ring, int32_t n, int32_t delayNum, int32_t calStep) {
    EXPECT_EQ(save_cur_rot(ring, n, delayNum, calStep, -2, 1, kPrefix, true), 0);
    EXPECT_EQ(save_feature_out(ring, n, delayNum, calStep, 1, kPrefix, 4, -5), 0);
}

struct PathDumpCase {
    const char* name;
    int32_t delayNum;
    int32_t calStep;
    std::vector<int32_t> frames;     // driver calls, in order
    std::vector<std::string> lines;  // expected rot_out lines: "H" header, else a ring slot
    bool featureOutWritten;          // feature_out gets the same lines, or none without delay
};

class PathDump : public ::testing::TestWithParam<PathDumpCase> {};

TEST_P(PathDump, WritesTheFrameWhosePathIsFinal) {
    const PathDumpCase& c = GetParam();
    DumpWorkDir dir;
    const FrameRing ring = DumpRing();
    for (int32_t n : c.frames) {
        DumpPaths(ring, n, c.delayNum, c.calStep);
    }
    std::vector<std::string> rot;
    std::vector<std::string> feature;
    for (const std::string& line : c.lines) {
        rot.push_back(line == "H" ? kRotHeader : RotRow(std::stoi(line)));
        feature.push_back(line == "H" ? kFeatureHeader : FeatureRow(std::stoi(line)));
    }
    EXPECT_EQ(dir.Lines(kRotOut), rot);
    EXPECT_EQ(dir.Lines(kFeatureOut), c.featureOutWritten ? feature : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PathDump,
    ::testing::Values(
        // h = 2: nothing for frames 0 and 1 (no file either), the header and slot 0 at frame 2.
        PathDumpCase{"NothingBeforeH", 5, 3, {0, 1}, {}, true},
        PathDumpCase{"HeaderWithSlotZero", 5, 3, {0, 1, 2, 3}, {"H", "0", "1"}, true},
        // Frame n writes the entry h back, across the ring's wrap.
        PathDumpCase{"AcrossTheWrap", 5, 3, {301}, {"299"}, true},
        // Without a delay the gyro path dump starts at frame 0; the feature dump writes nothing.
        PathDumpCase{"NoDelay", 0, 1, {0, 1}, {"H", "0", "1"}, false},
        // h as large as the ring: never written.
        PathDumpCase{"BehindTheWholeRing", 303, 3, {300, 301}, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PathDump, SwitchOffWritesNothing) {
    DumpWorkDir dir;
    const FrameRing ring = DumpRing();
    EXPECT_EQ(save_cur_rot(ring, 0, 0, 1, 0, 0, kPrefix, false), 0);
    EXPECT_EQ(save_feature_out(ring, 5, 5, 3, 0xFE, kPrefix, 0, 0), 0);
    EXPECT_TRUE(dir.Files().empty());
}

TEST(PathDump, PickedSlotAndHeader) {
    const FrameRing ring = DumpRing();
    EXPECT_FALSE(PickPathDumpFrame(ring, 1, 5, 3).has_value());
    const auto first = PickPathDumpFrame(ring, 2, 5, 3);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->frame, 0);
    EXPECT_TRUE(first->withHeader);
    const auto later = PickPathDumpFrame(ring, 600, 5, 3);
    ASSERT_TRUE(later.has_value());
    EXPECT_EQ(later->frame, 598);
    EXPECT_FALSE(later->withHeader);
    // A ring shorter than its slot has nothing to give.
    EXPECT_FALSE(PickPathDumpFrame(FrameRing(10), 20, 5, 3).has_value());
}

}  // namespace
