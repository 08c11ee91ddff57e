#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/AndroidLog.h"
#include "platform/TestSeams.h"

#include "geometry/WarpInfo.h"

namespace {

using eis::platform::kLogError;
using eis::platform::testing::LogCapture;

const GridWarpGeometry kGrid{5, 5, 50.0f, 50.0f, 50.0f, 50.0f, 100.0f, 100.0f};

Matrix3 Translation(double tx, double ty) {
    return {1, 0, tx, 0, 1, ty, 0, 0, 1};
}

TEST(RotMatOISTest, ZeroRotationWithOisShiftIsATranslation) {
    WarpInfo warp;
    std::vector<Matrix3> out;
    warp.rotMatOIS(out, 1, {0, 0, 0}, {-3.0, -4.0, 1.0, 0.5}, 400.0f, 300.0f, 800.0f);
    ASSERT_EQ(out.size(), 1u);
    const Matrix3 expected = Translation(-2.0, -3.5);
    for (size_t k = 0; k < 9; ++k) {
        EXPECT_NEAR(out[0][k], expected[k], 1e-5) << k;
    }
}

TEST(RotMatOISTest, CentredPrincipalPointWithoutShiftIsTheIdentity) {
    WarpInfo warp;
    const Matrix3 m = warp.RotationWarp(0, {0, 0, 0}, kNoOisShift, 400.0f, 300.0f, 800.0f);
    for (size_t k = 0; k < 9; ++k) {
        EXPECT_NEAR(m[k], kIdentity3[k], 1e-6) << k;
    }
}

TEST(InterpolationGridWarpTest, BlendsTheMatricesOfTheCellsTwoRows) {
    WarpInfo warp;
    // Rows 0 and 1 keep points; rows 2 and up move them down by 8 pixels.
    std::vector<Matrix3> rows(5, Translation(0, 8));
    rows[0] = kIdentity3;
    rows[1] = kIdentity3;

    float x = 10.0f;
    float y = -37.5f;  // image row 12.5: grid row 1 + 1/4 step
    EXPECT_EQ(warp.InterpolationGridWarp(rows, kGrid, x, y, 1.0f), 0);
    EXPECT_NEAR(x, 10.0f, 1e-5f);
    EXPECT_NEAR(y, -37.5f + 2.0f, 1e-5f);

    float cx = 0.0f;
    float cy = 50.0f;  // bottom image row: grid row 3, both rows translate
    warp.InterpolationGridWarp(rows, kGrid, cx, cy, 1.0f);
    EXPECT_NEAR(cy, 58.0f, 1e-5f);
}

TEST(InterpolationGridWarpTest, PointFarBeyondTheGridUsesTheLastRowsMatrix) {
    WarpInfo warp;
    std::vector<Matrix3> rows;
    for (int i = 0; i < 5; ++i) {
        rows.push_back(Translation(i, 0));  // row i shifts by i pixels in x
    }
    float x = 10.0f;
    float y = 1e12f;  // its grid row does not fit an int
    EXPECT_EQ(warp.InterpolationGridWarp(rows, kGrid, x, y, 1.0f), 0);
    EXPECT_NEAR(x, 14.0f, 1e-4f);
}

// The point's grid position is x + srcW/2 + offsetX, added left to right: with srcW/2 = 2^24 the
// 0.75 is lost in the first sum (x + (srcW/2 + offsetX) would keep it and land 0.75 further).
TEST(InterpolationGridWarpTest, GridPositionAddsItsTermsLeftToRight) {
    const float half = 16777216.0f;
    const GridWarpGeometry grid{4, 4, 1.0f, 1.0f, -half, -half, 2.0f * half, 2.0f * half};
    WarpInfo warp;
    const std::vector<Matrix3> rows(4, kIdentity3);
    float x = 0.75f;
    float y = 0.75f;
    EXPECT_EQ(warp.InterpolationGridWarp(rows, grid, x, y, 1.0f), 0);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
}

TEST(InterpolationGridWarpTest, WithoutRowMatricesThePointStays) {
    WarpInfo warp;
    float x = 3.0f;
    float y = 4.0f;
    EXPECT_EQ(warp.InterpolationGridWarp({}, kGrid, x, y, 1.0f), 1);
    EXPECT_EQ(x, 3.0f);
    EXPECT_EQ(y, 4.0f);
}

TEST(WarpGuardTest, VanishingHomogeneousTermsAreReplacedByOne) {
    WarpInfo warp;
    LogCapture capture;
    // A quarter turn about the camera's y axis leaves element (2,2) of the warp at cos(pi/2).
    const Matrix3 m = warp.RotationWarp(1, {M_PI / 2.0, 0, 0}, kNoOisShift, 400.0f, 300.0f, 512.0f);
    EXPECT_TRUE(std::isfinite(m[0]) && std::isfinite(m[2]));
    EXPECT_EQ(capture.Texts(kLogError),
              std::vector<std::string>{"Error: Divide Zero! Instead of 1"});

    capture.Clear();
    const std::vector<Matrix3> flat(5, Matrix3{1, 0, 0, 0, 1, 0, 0, 0, 0});
    float x = 10.0f;
    float y = 20.0f;
    warp.InterpolationGridWarp(flat, kGrid, x, y, 1.0f);
    EXPECT_EQ(capture.Texts(kLogError).size(), 4u) << "one line per cell corner";
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
}

}  // namespace
