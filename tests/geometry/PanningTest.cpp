/*
 * Checks how the motion between a measured rotation and the smoothed centre becomes panning flags,
 * a panning ratio and a reduced face factor. The ratio drives a counter that the caller passes in
 * and reads back, and the factor drops below 1 only once that counter has made the face state
 * active. A normaliser of zero must leave earlier results in place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/base/RetCode.h"
#include "platform/AndroidLog.h"
#include "platform/TestSeams.h"
#include "tests/geometry/WarpFrameFixture.h"

namespace {

using eis::platform::kLogError;
using eis::platform::testing::LogCapture;

GyroDataStruct Rotation(double x, double y, double z) {
    GyroDataStruct r;
    r.x = x;
    r.y = y;
    r.z = z;
    return r;
}

TEST(PanningJudgeTest, FlagsFollowTheNormalisedMotionOverFourFrames) {
    struct Case {
        double dx, dy, dz;
        uint8_t rotX, rotY;
    };
    // dx 0.4: ax 0.1, L 0.12, ratio 0.1 / 0.12 * 4.5 = 3.75. dx 0.01: ax 0.0025, L 0.0225,
    // ratio 0.5.
    const Case cases[] = {{0, 0, 0, 0, 0},
                          {0.4, 0, 0, 1, 0},
                          {0.01, 0, 0, 0, 0},
                          {0, -0.4, 0, 0, 1},
                          {0.4, 0.4, 0, 1, 1}};
    for (const Case& c : cases) {
        frameInfo frame;
        // Both flags start at 1, so an expected 0 proves that the call clears them rather than
        // leaving them untouched.
        frame.m_isPannningRotX = 1;
        frame.m_isPannningRotY = 1;
        frame.m_smoothedCenter = Rotation(1.0 + c.dx, 2.0 + c.dy, 3.0 + c.dz);
        EXPECT_EQ(frame.PanningJudge(Rotation(1.0, 2.0, 3.0)), RC_Success);
        EXPECT_EQ(frame.m_isPannningRotX, c.rotX) << c.dx << " " << c.dy;
        EXPECT_EQ(frame.m_isPannningRotY, c.rotY) << c.dx << " " << c.dy;
    }
}

TEST(PanningJudgeTest, VanishingNormaliserKeepsTheFlags) {
    // ax = az = -s with e = -1.6 s + sqrt(2) s + 0.02 = 0.
    const double s = 0.02 / (1.6 - std::sqrt(2.0));
    frameInfo frame;
    frame.m_isPannningRotX = 1;
    frame.m_smoothedCenter = Rotation(-4.0 * s, 0.0, -4.0 * s);
    LogCapture capture;
    EXPECT_EQ(frame.PanningJudge(Rotation(0, 0, 0)), RC_Error);
    EXPECT_EQ(frame.m_isPannningRotX, 1);
    const std::vector<std::string> errors = capture.Texts(kLogError);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "PanningRatio calculate Failed! divide zero.\n");

    FaceInfo face;
    // The face ratio meets the same zero normaliser, so the preset 0.7 has to survive the call.
    face.panningRatio = 0.7f;
    face.CalPanningRatio(Rotation(0, 0, 0), frame.m_smoothedCenter);
    EXPECT_FLOAT_EQ(face.panningRatio, 0.7f);
}

TEST(FaceFactorTest, SustainedPanningActivatesTheReducedFactorAtTheFourthFrame) {
    FaceInfo face;
    face.panningRatio = 2.0f;
    int32_t count = 0;
    for (int frame = 1; frame <= 5; ++frame) {
        // The count is handed back in on each round, as a caller would carry it from frame to
        // frame. It rises by one per call while the ratio is 2.0, and the last factor is 0.8 /
        // (2.0 + 0.05), about 0.39.
        face.CalFaceRsCFactor(count);
        count = face.faceCount;
        EXPECT_EQ(face.faceCount, frame);
        EXPECT_EQ(face.faceActive, frame >= 4 ? 1 : 0) << frame;
    }
    EXPECT_NEAR(face.faceRsFactorX, 0.8f / 2.05f, 1e-6f);
    EXPECT_FLOAT_EQ(face.faceRsFactorY, 1.0f);
}

TEST(FaceFactorTest, CountAndFactorAreClamped) {
    struct Case {
        float ratio;
        int32_t count;
        int32_t faceCount;
        float factorX;
    };
    // A ratio of 0.8 or more raises the count here and 0.5 lowers it, within 0 to 10. While
    // active, the factor is held between 0.25 and 0.65; the inactive third case keeps 1.0.
    const Case cases[] = {{10.0f, 10, 10, 0.25f},  // 0.8 / 10.05 below the range
                          {0.8f, 4, 5, 0.65f},     // 0.8 / 0.85 above the range
                          {0.5f, 0, 0, 1.0f},      // count does not go below 0
                          {0.5f, 5, 4, 0.65f}};
    for (const Case& c : cases) {
        FaceInfo face;
        face.panningRatio = c.ratio;
        face.CalFaceRsCFactor(c.count);
        EXPECT_EQ(face.faceCount, c.faceCount) << c.ratio;
        EXPECT_FLOAT_EQ(face.faceRsFactorX, c.factorX) << c.ratio;
    }
}

TEST(FaceFactorTest, UpdateRunsOnlyWithTheFaceSwitch) {
    frameInfo frame = MakeWarpFrame();
    frame.m_smoothedCenter = Rotation(0.4, 0, 0);
    frame.m_faceInfo->faceCount = 7;
    frame.UpdateFaceFactor(Rotation(0, 0, 0), 3);
    EXPECT_EQ(frame.m_faceInfo->faceCount, 7);
    EXPECT_FLOAT_EQ(frame.m_faceInfo->panningRatio, 0.0f);

    frame.m_frameStruct.faceSwitch = 1;
    // The new count comes from the argument, 3 + 1 = 4, and not from the stored 7. The ratio 3.75
    // gives 0.8 / 3.8, about 0.21, which is raised to the lower limit 0.25.
    frame.UpdateFaceFactor(Rotation(0, 0, 0), 3);
    EXPECT_FLOAT_EQ(frame.m_faceInfo->panningRatio, 3.75f);
    EXPECT_EQ(frame.m_faceInfo->faceCount, 4);
    EXPECT_EQ(frame.m_faceInfo->faceActive, 1);
    EXPECT_FLOAT_EQ(frame.m_faceInfo->faceRsFactorX, 0.25f);
}

}  // namespace
