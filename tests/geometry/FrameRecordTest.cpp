/*
 * Pins down the value semantics of the frame record: what a fresh one holds, what a copy shares
 * with its source, and which fields a smoothed rotation takes from the frame instead of from the
 * argument.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/geometry/WarpFrameFixture.h"

namespace {

TEST(FrameRecordTest, DefaultRecordHoldsNoObjectsAndAZeroOisCentre) {
    const frameInfo frame;
    EXPECT_EQ(frame.m_cropInfo, nullptr);
    EXPECT_EQ(frame.m_gridInfo, nullptr);
    EXPECT_EQ(frame.m_featureInfo, nullptr);
    EXPECT_EQ(frame.m_centerOis.data, (std::vector<double>{0.0, 0.0, 0.0}));
    EXPECT_EQ(frame.m_frameStruct.frameTime, 0);
    EXPECT_EQ(frame.ersFlag, 0);
}

TEST(FrameRecordTest, CopiesShareTheHeldObjects) {
    frameInfo frame = MakeWarpFrame();
    frameInfo copy = frame;
    // The grid object is held by pointer, so this write reaches both records, while clearing the
    // row list affects the copy alone.
    copy.m_gridInfo->stepX = 7.0f;
    copy.m_gyroGrid.clear();
    EXPECT_EQ(frame.m_gridInfo->stepX, 7.0f);
    EXPECT_FALSE(frame.m_gyroGrid.empty()) << "values are the copy's own";
}

TEST(FrameRecordTest, SmoothedRotationIsStampedLikeTheCentreGyroValue) {
    frameInfo frame;
    frame.m_centerGyro.timeStamp = 5000;
    frame.m_centerGyro.dataStatus = 4;
    GyroDataStruct rotation;
    rotation.timeStamp = 1;
    rotation.dataStatus = 2;
    rotation.x = 0.1;
    rotation.y = 0.2;
    rotation.z = 0.3;
    // The angles come from the argument, but time and status come from m_centerGyro, which must
    // therefore be set before this call.
    frame.AcceptSmoothedRotation(rotation);
    EXPECT_EQ(frame.m_smoothedCenter.timeStamp, 5000);
    EXPECT_EQ(frame.m_smoothedCenter.dataStatus, 4);
    EXPECT_DOUBLE_EQ(frame.m_smoothedCenter.x, 0.1);
    EXPECT_DOUBLE_EQ(frame.m_smoothedCenter.y, 0.2);
    EXPECT_DOUBLE_EQ(frame.m_smoothedCenter.z, 0.3);
}

}  // namespace
