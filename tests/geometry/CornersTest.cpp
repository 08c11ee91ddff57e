/*
 * Checks how a frame maps output image points through its warp grid to displacements, for the four
 * output corners and for single points. The tests share a frame whose displacement at each grid
 * node is the node's own position, so a lookup result can be read directly as a source coordinate.
 * They run OutputWarpCorners first and then probe CalWarpPointCoord with the result it leaves, or
 * with a damaged copy.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/base/Switches.h"
#include "platform/AndroidLog.h"
#include "platform/TestSeams.h"
#include "tests/geometry/WarpFrameFixture.h"

namespace {

using eis::platform::kLogDebug;
using eis::platform::kLogError;
using eis::platform::testing::LogCapture;

// A frame whose grid displacement equals the grid position itself, so a blended displacement
// reveals where in the source image a point was looked up.
frameInfo PositionRevealingFrame() {
    // The centred crop leaves pads of (4000 - 3600) / 2 = 200 and (3000 - 2700) / 2 = 150 pixels,
    // the offsets behind the expected values in the tests.
    WarpFrameSetup setup;
    setup.srcW = 4000.0f;
    setup.srcH = 3000.0f;
    setup.dstW = 3600.0f;
    setup.dstH = 2700.0f;
    setup.rows = kWarpGridRows;
    setup.cols = kWarpGridCols;
    frameInfo frame = MakeWarpFrame(setup);
    const GridInfo& grid = *frame.m_gridInfo;
    // Rows form the outer loop because the lists are row-major: node (i, j) sits at i * gridWnum +
    // j.
    for (int i = 0; i < grid.gridHnum; ++i) {
        for (int j = 0; j < grid.gridWnum; ++j) {
            frame.m_warpResult.diffX.push_back(GridX(grid, j));
            frame.m_warpResult.diffY.push_back(GridY(grid, i));
        }
    }
    frame.m_frameStruct.frameId = 42;
    frame.m_frameStruct.frameTimeNs = 123456789;
    return frame;
}

TEST(WarpCornersTest, CornersOfTheOutputImageAreLookedUpInsideTheCrop) {
    frameInfo frame = PositionRevealingFrame();
    ASSERT_EQ(frame.OutputWarpCorners(), 0);
    EXPECT_EQ(frame.m_warpResult.frameId, 42);
    EXPECT_EQ(frame.m_warpResult.timeStamp, 123456789);
    EXPECT_EQ(frame.m_warpResult.gridWnum, kWarpGridCols);
    EXPECT_FLOAT_EQ(frame.m_warpResult.dstW, 3600.0f);

    // Output pixel (x, y) is source pixel (x + 200, y + 150); RB is output pixel (3599, 2699).
    const Point2f expected[] = {
        {200.0f, 150.0f}, {3799.0f, 150.0f}, {3799.0f, 2849.0f}, {200.0f, 2849.0f}};
    ASSERT_EQ(frame.m_cornerDiff.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(frame.m_cornerDiff[k].x, expected[k].x, 1e-2f) << k;
        EXPECT_NEAR(frame.m_cornerDiff[k].y, expected[k].y, 1e-2f) << k;
    }
}

TEST(WarpCornersTest, PointWithoutACompleteCellIsRejected) {
    frameInfo frame = PositionRevealingFrame();
    frame.OutputWarpCorners();
    const WarpResult& result = frame.m_warpResult;
    LogCapture capture;
    g_switch.log.frameInfo.store(true);
    Point2f out{5.0f, 5.0f};
    // Grid x of column 33 (the last with a right neighbour) is 4000; the crop pad adds 200.
    EXPECT_EQ(frame.CalWarpPointCoord({3700.0f, 0.0f}, result, out), 0);
    // With a grid step of 125 and the first column at -125, source x 3926 + 200 = 4126 falls in
    // column (4126 + 125) / 125 = 34, which has no right neighbour to blend with.
    EXPECT_EQ(frame.CalWarpPointCoord({3926.0f, 0.0f}, result, out), 1);
    EXPECT_EQ(out.x, 0.0f);
    EXPECT_EQ(out.y, 0.0f);
    EXPECT_EQ(frame.CalWarpPointCoord({0.0f, 2980.0f}, result, out), 1);  // last row
    EXPECT_EQ(frame.CalWarpPointCoord({-600.0f, 0.0f}, result, out), 1);  // left of the grid
    // The switch is global, so it is cleared before the ASSERT below can leave the test early.
    g_switch.log.frameInfo.store(false);
    const std::vector<std::string> lines = capture.Texts(kLogDebug);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "GridID error: xID 34, yID 2, gridNumW 35, gridNumH 27, diff size 945");
}

TEST(WarpCornersTest, FarOffAndNanPointsAreRejectedWithoutAnIntegerConversion) {
    frameInfo frame = PositionRevealingFrame();
    frame.OutputWarpCorners();
    const WarpResult& result = frame.m_warpResult;
    // Converting NaN or a float beyond the integer range to an integer is undefined behaviour in
    // C++, so these points have to be turned away while still floats.
    const Point2f points[] = {{1e20f, 1.0f}, {-1e20f, 1.0f}, {1.0f, 1e20f}, {std::nanf(""), 1.0f}};
    for (const Point2f& point : points) {
        Point2f out{5.0f, 5.0f};
        EXPECT_EQ(frame.CalWarpPointCoord(point, result, out), 1) << point.x << ", " << point.y;
        EXPECT_EQ(out.x, 0.0f);
        EXPECT_EQ(out.y, 0.0f);
    }
}

TEST(WarpCornersTest, ShortDiffListsAndZeroStepsAreGuarded) {
    frameInfo frame = PositionRevealingFrame();
    frame.OutputWarpCorners();
    WarpResult result = frame.m_warpResult;
    // Output point (0, 0) lies in row 2, column 2 of the grid, whose index 2 * 35 + 2 = 72 is past
    // the ten entries left.
    result.diffY.resize(10);
    Point2f out{1.0f, 1.0f};
    EXPECT_EQ(frame.CalWarpPointCoord({0.0f, 0.0f}, result, out), 1);
    EXPECT_EQ(out.x, 0.0f);

    LogCapture capture;
    result = frame.m_warpResult;
    result.stepX = 0.0f;
    frame.CalWarpPointCoord({0.0f, 0.0f}, result, out);
    const std::vector<std::string> errors = capture.Texts(kLogError);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Error: Divide Zero! Instead of 1");
}

}  // namespace
