// The digital path's margins and the per-row translation of the feature path.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "geometry/FeatureInfo.h"
#include "geometry/frame/FrameInfo.h"
#include "tests/geometry/WarpFrameFixture.h"

namespace {

// A 27-row grid read 1000 us apart, centred at 50000 us; measured path (10, -4), smoothed
// path (12, -1).
frameInfo RowOffsetFrame(float reduce) {
    frameInfo frame;
    frame.m_gridInfo = std::make_shared<GridInfo>();
    frame.m_gridInfo->gridHnum = 27;
    frame.m_gridInfo->rowTime = 1000.0f;
    frame.m_gridInfo->centerTime = 50000.0;
    frame.m_featureInfo = std::make_shared<FeatureInfo>();
    FeatureInfo& feature = *frame.m_featureInfo;
    feature.featPathX = 10.0;
    feature.featPathY = -4.0;
    feature.digPathX = 12.0;
    feature.digPathY = -1.0;
    feature.digReduceFactor = reduce;
    return frame;
}

// The older neighbour, 33 ms earlier, had path x 33 lower; the newer one, 33 ms later, 66 higher.
// The path at a row is interpolated in time, so it falls 1 per row above the centre row and
// rises 2 per row below it; y is the same on all three frames.
TEST(FrameFeatureTest, RowOffsetsFollowThePathInterpolatedInTime) {
    frameInfo frame = RowOffsetFrame(0.5f);
    ASSERT_EQ(frame.CalRowOffsets(17000, 83000, 10.0 - 33.0, -4.0, 10.0 + 66.0, -4.0), 0);
    ASSERT_EQ(frame.m_rowOffsets.size(), 27u);
    for (int i = 0; i < 27; ++i) {
        const double rowsFromCentre = i - 13;
        const double pathX = i <= 13 ? 10.0 + rowsFromCentre : 10.0 + 2.0 * rowsFromCentre;
        EXPECT_NEAR(frame.m_rowOffsets[i].x, (12.0 - pathX) * 0.5, 1e-12) << i;
        EXPECT_NEAR(frame.m_rowOffsets[i].y, 1.5, 1e-12) << i;
    }
    EXPECT_EQ(frame.m_rowOffsets[13].x, 1.0) << "the centre row uses the frame's own path";
}

TEST(FrameFeatureTest, RowOffsetsOfDegenerateNeighboursAndFactors) {
    // The older neighbour at the frame's own centre time: the upper rows keep the frame's path.
    frameInfo sameTime = RowOffsetFrame(1.0f);
    sameTime.CalRowOffsets(50000, 83000, -500.0, 300.0, 10.0 + 66.0, -4.0);
    ASSERT_EQ(sameTime.m_rowOffsets.size(), 27u);
    for (int i = 0; i <= 13; ++i) {
        EXPECT_EQ(sameTime.m_rowOffsets[i].x, 2.0) << i;
        EXPECT_EQ(sameTime.m_rowOffsets[i].y, 3.0) << i;
    }
    EXPECT_NEAR(sameTime.m_rowOffsets[26].x, 12.0 - (10.0 + 26.0), 1e-12);

    frameInfo noReduce = RowOffsetFrame(0.0f);
    noReduce.CalRowOffsets(17000, 83000, -500.0, 300.0, 700.0, -90.0);
    ASSERT_EQ(noReduce.m_rowOffsets.size(), 27u);
    for (const Point2d& offset : noReduce.m_rowOffsets) {
        EXPECT_EQ(offset.x, 0.0);
        EXPECT_EQ(offset.y, 0.0);
    }

    frameInfo noRows = RowOffsetFrame(1.0f);
    noRows.m_rowOffsets.assign(3, Point2d{1.0, 1.0});
    noRows.m_gridInfo->gridHnum = 0;
    noRows.CalRowOffsets(17000, 83000, 0.0, 0.0, 0.0, 0.0);
    EXPECT_TRUE(noRows.m_rowOffsets.empty());
}

// Every grid point of the chosen warp moved by `d`.
void MoveAllPoints(const frameInfo& frame, WarpResult& result, Point2f d) {
    const size_t points = static_cast<size_t>(frame.m_gridInfo->gridHnum) *
                          static_cast<size_t>(frame.m_gridInfo->gridWnum);
    result.diffX.assign(points, d.x);
    result.diffY.assign(points, d.y);
}

// The corners are read from the warp the digital path measured (the uncorrected one under
// rolling-shutter correction), before the output step has stamped any grid into it.
TEST(FrameFeatureTest, WarpMarginBoundsTheDigitalShiftByTheCornerDisplacement) {
    for (const int32_t ersFlag : {0, 1}) {
        SCOPED_TRACE(ersFlag);
        frameInfo frame = MakeWarpFrame();  // 400 x 300 onto 200 x 150: padW 100, padH 75
        frame.ersFlag = ersFlag;
        frame.m_featureInfo = std::make_shared<FeatureInfo>();
        FeatureInfo& feature = *frame.m_featureInfo;
        feature.disFlag = 2;
        feature.featurePadW = 20;
        feature.featurePadH = 10;
        MoveAllPoints(frame, ersFlag == 1 ? frame.m_warpResultNoErs : frame.m_warpResult,
                      {3.0f, -2.0f});
        MoveAllPoints(frame, ersFlag == 1 ? frame.m_warpResult : frame.m_warpResultNoErs,
                      {50.0f, 50.0f});

        ASSERT_EQ(frame.UpdateWarpMargin(), 0);
        ASSERT_EQ(frame.m_cornerDiff.size(), 4u);
        EXPECT_EQ(frame.m_cornerDiff[2].x, 3.0f);
        EXPECT_EQ(feature.lowMarginX, 100 - 3 + 20);
        EXPECT_EQ(feature.highMarginX, 100 + 3 + 20);
        EXPECT_EQ(feature.lowMarginY, 75 + 2 + 10);
        EXPECT_EQ(feature.highMarginY, 75 - 2 + 10);
    }
}

}  // namespace
