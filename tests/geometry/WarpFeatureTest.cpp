// Feature points mapped back through the warp, and the displacement of a frame's pairs measured
// against the previous frame.
#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "geometry/FeatureInfo.h"
#include "geometry/WarpFeature.h"
#include "geometry/frame/FrameInfo.h"
#include "tests/geometry/WarpFrameFixture.h"

namespace {

// A 100 x 100 cell: TL (0, 0), TR (100, 0), BR (100, 100), BL (0, 100), each with its own
// displacement.
const WarpNode kTL{0.0f, 0.0f, 1.0f, 2.0f};
const WarpNode kTR{100.0f, 0.0f, 3.0f, -2.0f};
const WarpNode kBR{100.0f, 100.0f, 5.0f, 0.0f};
const WarpNode kBL{0.0f, 100.0f, -1.0f, 4.0f};

TEST(WarpFeatureTest, CellInterpolatesTheDisplacementOfTheTriangleHoldingThePoint) {
    struct Case {
        const char* name;
        Point3d point;
        bool mapped;
        double dx, dy;
    } const cases[] = {
        // Upper triangle TL-TR-BR: weights (area opposite each corner) / 10000.
        // (75, 25): TL 0.25, TR 0.5, BR 0.25.
        {"upper", {75.0, 25.0, 1.0}, true, 0.25 * 1 + 0.5 * 3 + 0.25 * 5, 0.25 * 2 - 0.5 * 2},
        // Lower triangle TL-BR-BL: (25, 75): TL 0.25, BL 0.5, BR 0.25.
        {"lower", {25.0, 75.0, 1.0}, true, 0.25 * 1 - 0.5 * 1 + 0.25 * 5, 0.25 * 2 + 0.5 * 4},
        {"corner", {100.0, 100.0, 1.0}, true, 5.0, 0.0},
        {"outside", {100.5, 50.0, 1.0}, false, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Point3d out{-1.0, -1.0, -1.0};
        ASSERT_EQ(UnwarpPointInCell(c.point, kTL, kTR, kBR, kBL, out), c.mapped);
        if (c.mapped) {
            EXPECT_DOUBLE_EQ(out.x, c.point.x - c.dx);
            EXPECT_DOUBLE_EQ(out.y, c.point.y - c.dy);
            EXPECT_EQ(out.w, 0.0);
        } else {
            EXPECT_EQ(out.x, -1.0) << "a failed cell leaves the output";
        }
    }
    // A cell collapsed onto a point maps nothing, not even that point: its area sums are 0 and
    // the blend would be 0/0.
    const WarpNode flat{50.0f, 0.0f, 1.0f, 1.0f};
    Point3d out{-1.0, -1.0, -1.0};
    EXPECT_FALSE(UnwarpPointInCell({50.0, 0.0, 0.0}, flat, flat, flat, flat, out));
    EXPECT_EQ(out.x, -1.0);
}

WarpResult OneCellResult() {
    WarpResult result;
    for (const WarpNode& n : {kTL, kTR, kBL, kBR}) {  // row by row
        result.warpX.push_back(n.x);
        result.warpY.push_back(n.y);
        result.diffX.push_back(n.dx);
        result.diffY.push_back(n.dy);
    }
    return result;
}

TEST(WarpFeatureTest, UnmappedPointsAndIncompleteGridsGiveZeroPoints) {
    const std::vector<Point3d> points = {{75.0, 25.0, 1.0}, {300.0, 25.0, 1.0}};
    std::vector<Point3d> out = {{9.0, 9.0, 9.0}, {9.0, 9.0, 9.0}, {9.0, 9.0, 9.0}};
    getWarpFeature(2, 2, OneCellResult(), points, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_DOUBLE_EQ(out[0].x, 75.0 - 3.0);
    EXPECT_DOUBLE_EQ(out[0].y, 25.0 + 0.5);
    EXPECT_EQ(out[1].x, 0.0) << "outside every cell";
    EXPECT_EQ(out[1].y, 0.0);

    WarpResult shortLists = OneCellResult();
    shortLists.diffY.pop_back();
    for (const auto& [cols, rows, result] :
         {std::tuple{2, 1, OneCellResult()}, std::tuple{1, 2, OneCellResult()},
          std::tuple{2, 2, shortLists}}) {
        getWarpFeature(cols, rows, result, points, out);
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(out[0].x, 0.0) << cols << "x" << rows;
        EXPECT_EQ(out[0].y, 0.0);
    }
}

// An affine displacement field d(p) = M p + c. Its values at the grid nodes describe the warp
// exactly on every triangle, so mapping back through the grid must invert it.
struct AffineField {
    double mxx, mxy, myx, myy, cx, cy;
    double Dx(double x, double y) const { return mxx * x + mxy * y + cx; }
    double Dy(double x, double y) const { return myx * x + myy * y + cy; }
    Point3d Forward(double x, double y) const { return {x + Dx(x, y), y + Dy(x, y), 0.0}; }
};

// A frame on a 27 x 35 grid over 3200 x 2400 (100-pixel cells) whose main warp is `field`.
frameInfo FrameWarpedBy(const AffineField& field) {
    frameInfo frame;
    frame.m_gridInfo = std::make_shared<GridInfo>();
    frame.m_featureInfo = std::make_shared<FeatureInfo>();
    PadFree source;
    source.srcW = 3200.0f;
    source.srcH = 2400.0f;
    frame.m_gridInfo->SetGridSize(27, 35, source);
    WarpResult& result = frame.m_warpResult;
    for (int i = 0; i < 27; ++i) {
        for (int j = 0; j < 35; ++j) {
            const double x = GridX(*frame.m_gridInfo, j);
            const double y = GridY(*frame.m_gridInfo, i);
            result.warpX.push_back(static_cast<float>(field.Forward(x, y).x));
            result.warpY.push_back(static_cast<float>(field.Forward(x, y).y));
            result.diffX.push_back(static_cast<float>(field.Dx(x, y)));
            result.diffY.push_back(static_cast<float>(field.Dy(x, y)));
        }
    }
    return frame;
}

// Scene points move by (7, -5) between the previous frame B and the frame A, with a tracking
// jitter of one pixel that averages out. Both frames are warped differently; once both point
// lists are mapped back, the displacement is the scene's translation alone. Outliers: two
// tracks 40 pixels off, a point outside the warped grid, and one track 4 pixels off in y.
TEST(WarpFeatureTest, FeaturePathStepIsTheSceneTranslationAfterOutliersAreDropped) {
    // Multiples of 1/16 keep every node and point exact in single precision.
    const AffineField warpA{1.0 / 16, 0.0, 0.0, -1.0 / 16, 5.0, 2.0};
    const AffineField warpB{-1.0 / 16, 1.0 / 16, 1.0 / 16, 0.0, -4.0, 1.0};
    frameInfo a = FrameWarpedBy(warpA);
    frameInfo b = FrameWarpedBy(warpB);
    b.m_featureInfo->featPathX = 100.0;
    b.m_featureInfo->featPathY = -50.0;

    const double tx = 7.0;
    const double ty = -5.0;
    const int jitterX[] = {0, 1, -1, 0};
    const int jitterY[] = {1, 0, 0, -1};
    FeatureInfo& feature = *a.m_featureInfo;
    const auto track = [&](double sx, double sy, double ax, double ay) {
        feature.m_prePoints.push_back(warpB.Forward(sx, sy));
        feature.m_curPoints.push_back(warpA.Forward(sx + tx + ax, sy + ty + ay));
    };
    for (int k = 0; k < 20; ++k) {
        track(150.0 + 143.0 * k, 120.0 + 101.0 * k, jitterX[k % 4], jitterY[k % 4]);
    }
    track(800.0, 900.0, 40.0, 0.0);
    track(1800.0, 400.0, 40.0, 0.0);
    feature.m_prePoints.push_back(warpB.Forward(300.0, 300.0));
    feature.m_curPoints.push_back({-900.0, -900.0, 0.0});
    track(2500.0, 1500.0, 0.0, 4.0);

    feature.posDiffAbsThresh = 20.0f;
    feature.posDiffStdFactorThresh = 1.5f;
    feature.posDiffStdThresh = 5.0f;
    feature.posNumClearThresh = 5;
    ASSERT_EQ(a.FetchFeaturePoint(b, b.m_warpResult), 0);

    // The tracks are mapped back to where the scene put them.
    EXPECT_NEAR(feature.m_curWarped[3].x, 150.0 + 143.0 * 3 + tx, 1e-3);
    EXPECT_NEAR(feature.m_curWarped[3].y, 120.0 + 101.0 * 3 + ty - 1.0, 1e-3);
    EXPECT_NEAR(feature.m_preWarped[3].x, 150.0 + 143.0 * 3, 1e-3);
    EXPECT_EQ(feature.m_curWarped[22].x, 0.0) << "outside the grid";

    EXPECT_EQ(feature.m_featureDiff.size(), 20u);
    EXPECT_NEAR(feature.featDiffX, tx, 1e-3);
    EXPECT_NEAR(feature.featDiffY, ty, 1e-3);
    EXPECT_NEAR(feature.featPathX, 100.0 + tx, 1e-3);
    EXPECT_NEAR(feature.featPathY, -50.0 + ty, 1e-3);
}

}  // namespace
