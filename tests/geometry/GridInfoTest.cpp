#include <gtest/gtest.h>

#include "geometry/GridInfo.h"

namespace {

PadFree ImageOf(float srcW, float srcH, float zoomFactor) {
    PadFree pad;
    pad.srcW = srcW;
    pad.srcH = srcH;
    pad.zoomFactor = zoomFactor;
    return pad;
}

TEST(GridInfoTest, FiveByFiveGridOverOneHundredPixelsReachesOneStepBeyond) {
    GridInfo grid;
    grid.SetGridSize(5, 5, ImageOf(100.0f, 100.0f, 1.0f));
    EXPECT_EQ(grid.gridHnum, 5);
    EXPECT_EQ(grid.gridWnum, 5);
    EXPECT_FLOAT_EQ(grid.stepX, 50.0f);
    EXPECT_FLOAT_EQ(grid.stepY, 50.0f);
    EXPECT_FLOAT_EQ(grid.offsetX, 50.0f);
    EXPECT_FLOAT_EQ(grid.offsetY, 50.0f);
    const float expected[] = {-50.0f, 0.0f, 50.0f, 100.0f, 150.0f};
    for (int k = 0; k < 5; ++k) {
        EXPECT_FLOAT_EQ(grid.stepX * k - grid.offsetX, expected[k]);
    }
    EXPECT_FLOAT_EQ(grid.GetRowCoord(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(grid.GetRowCoord(75.0f), 2.5f);
}

TEST(GridInfoTest, FrameGridOfTwentySevenByThirtyFive) {
    GridInfo grid;
    grid.SetGridSize(27, 35, ImageOf(3840.0f, 2160.0f, 1.0f));
    EXPECT_FLOAT_EQ(grid.stepX, 3840.0f / 32.0f);
    EXPECT_FLOAT_EQ(grid.stepY, 2160.0f / 24.0f);
    EXPECT_FLOAT_EQ(grid.offsetX, grid.stepX);  // one step of border on either side
    EXPECT_FLOAT_EQ(grid.offsetY, grid.stepY);
}

TEST(GridInfoTest, RowTimesFollowTheReadoutOfTheUsedBand) {
    // 100-pixel image read in 20 ms of which the zoom factor 0.5 uses the middle half; 10 ms
    // exposure sampled at its middle (expoDirect 1).
    GridInfo grid;
    const PadFree image = ImageOf(100.0f, 100.0f, 0.5f);
    grid.SetGridSize(5, 5, image);
    FrameStruct timing{};
    timing.frameTime = 1000000;
    timing.rollingShutter = 20000;
    timing.exposure_us = 10000;
    timing.expoDirect = 1;
    grid.SetGridTime(timing, image);

    // The band starts 5 ms after the frame start and takes 10 ms for 100 rows; grid row 0 lies
    // one step (50 rows) above it, and half the exposure is added.
    const double bandStart = 1000000.0 + 5000.0;
    const double perImageRow = 10000.0 / 100.0;
    EXPECT_FLOAT_EQ(grid.rowTime, 50.0 * perImageRow);
    EXPECT_DOUBLE_EQ(grid.firstRowTime, bandStart - 50.0 * perImageRow + 5000.0);
    // The centre time is measured from the frame start without the band's start.
    EXPECT_DOUBLE_EQ(grid.centerTime, 1000000.0 + 0.5 * (10000.0 + 10000.0));

    timing.expoDirect = -1;
    grid.SetGridTime(timing, image);
    EXPECT_DOUBLE_EQ(grid.firstRowTime, bandStart - 50.0 * perImageRow - 5000.0);
}

}  // namespace
