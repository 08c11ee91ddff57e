/*
 * Checks the warp that a frame computes from its gyro rows, OIS rows, alignment, row offsets and
 * lens table. Each test builds a frame with the fixture, changes a few inputs, runs the
 * calculation and reads the per-point displacements and the 3 x 3 frame matrix. The recurring
 * theme is where a motion ends up: without rolling-shutter correction it moves the grid points,
 * with it the part common to all rows goes into the frame matrix. The last test compares both
 * paths with an independent pinhole camera model.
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

using eis::platform::kLogError;
using eis::platform::testing::LogCapture;

// Displacements are rounded to this step, so a computed one may differ from the exact value by up
// to half of it, 0.03125 pixels.
constexpr float kSixteenth = 1.0f / 16.0f;

// Gives each gyro row an OIS row with the same values. Two values are a shift (oisFlag 2), three
// are a rotation (oisFlag 1).
void SetOisRows(frameInfo& frame, std::vector<double> values) {
    frame.m_oisGrid.assign(frame.m_gyroGrid.size(), OisDataStruct{});
    for (OisDataStruct& row : frame.m_oisGrid) {
        row.data = values;
    }
}

void ExpectEveryDiff(const WarpResult& result, float dx, float dy) {
    // An empty result would let the loop below pass without checking anything.
    ASSERT_FALSE(result.diffX.empty());
    for (size_t k = 0; k < result.diffX.size(); ++k) {
        ASSERT_FLOAT_EQ(result.diffX[k], dx) << k;
        ASSERT_FLOAT_EQ(result.diffY[k], dy) << k;
    }
}

// Points moved before the warp (alignment, row offsets) past the last grid row or column are
// blended from the clamped last cell, so only the points before them follow the move exactly.
void ExpectDiffBeforeLastRowAndColumn(const frameInfo& frame, float dx, float dy) {
    const int rows = frame.m_gridInfo->gridHnum;
    const int cols = frame.m_gridInfo->gridWnum;
    const WarpResult& result = frame.m_warpResult;
    ASSERT_EQ(result.diffX.size(), static_cast<size_t>(rows * cols));
    for (int i = 0; i + 1 < rows; ++i) {
        for (int j = 0; j + 1 < cols; ++j) {
            const size_t k = static_cast<size_t>(i * cols + j);
            ASSERT_FLOAT_EQ(result.diffX[k], dx) << i << "," << j;
            ASSERT_FLOAT_EQ(result.diffY[k], dy) << i << "," << j;
        }
    }
}

void ExpectIdentity(const Matrix3& m, double tolerance = 1e-6) {
    for (size_t k = 0; k < 9; ++k) {
        EXPECT_NEAR(m[k], kIdentity3[k], tolerance) << k;
    }
}

TEST(FrameWarpTest, ZeroRotationDifferenceLeavesEveryPoint) {
    WarpFrameSetup thirds;  // 1000 / 6 steps: products that are not exact in float
    thirds.srcW = 1000.0f;
    thirds.srcH = 1000.0f;
    thirds.dstW = 800.0f;
    thirds.dstH = 800.0f;
    thirds.rows = 9;
    thirds.cols = 9;
    // The two setups differ in image height, so the trace value tells which one failed.
    for (const WarpFrameSetup& setup : {WarpFrameSetup{}, thirds}) {
        SCOPED_TRACE(setup.srcH);
        frameInfo frame = MakeWarpFrame(setup);
        ASSERT_EQ(frame.CalculateFrameWarp(), 0);
        ASSERT_EQ(frame.m_rowRotations.size(), static_cast<size_t>(setup.rows));
        for (const Matrix3& m : frame.m_rowRotations) {
            ExpectIdentity(m);
        }
        ASSERT_EQ(frame.m_stabMatrix.size(), 1u);
        ExpectIdentity(frame.m_stabMatrix[0]);
        const WarpResult& result = frame.m_warpResult;
        ASSERT_EQ(result.warpX.size(), static_cast<size_t>(setup.rows * setup.cols));
        ExpectEveryDiff(result, 0.0f, 0.0f);
        // Each grid point: the product rounded to float, then the offset subtracted.
        const GridInfo& grid = *frame.m_gridInfo;
        for (int i = 0; i < setup.rows; ++i) {
            for (int j = 0; j < setup.cols; ++j) {
                const size_t k = static_cast<size_t>(i * setup.cols + j);
                // Exact comparison on purpose: the thirds setup has steps that float cannot hold,
                // so a different order of multiplying, rounding and subtracting could change the
                // last bit.
                ASSERT_EQ(result.warpX[k], GridX(grid, j)) << i << "," << j;
                ASSERT_EQ(result.warpY[k], GridY(grid, i)) << i << "," << j;
            }
        }
        EXPECT_EQ(result.valid, 1);
        EXPECT_EQ(result.stabMatrix, std::vector<double>(kIdentity3.begin(), kIdentity3.end()));
    }
}

TEST(FrameWarpTest, OisShiftMovesEveryPointByMinusTheShift) {
    frameInfo frame = MakeWarpFrame();
    frame.oisFlag = 2;
    // Both values are multiples of 1/16 (40/16 and -20/16), so the rounding of displacements
    // leaves them unchanged.
    SetOisRows(frame, {2.5, -1.25});
    frame.CalculateFrameWarp();
    ExpectEveryDiff(frame.m_warpResult, -2.5f, 1.25f);
}

TEST(FrameWarpTest, OisRotationFormShorterThanThreeValuesReadsZero) {
    frameInfo frame = MakeWarpFrame();
    frame.oisFlag = 1;
    // Flag 1 expects three angles per row, and these rows hold two. The calculation must still
    // succeed and leave the points in place.
    SetOisRows(frame, {0.0, 0.0});  // shift-form rows under the rotation flag
    EXPECT_EQ(frame.CalculateFrameWarp(), 0);
    ExpectEveryDiff(frame.m_warpResult, 0.0f, 0.0f);
}

TEST(FrameWarpTest, ConstantGyroWithRollingShutterCorrectionGoesIntoTheFrameMatrix) {
    frameInfo frame = MakeWarpFrame();
    // With the correction on, each row is turned relative to the centre row. All rows are equal
    // here, so the row matrices are identity and the whole turn is left to the frame matrix.
    frame.ersFlag = 1;
    for (GyroDataStruct& row : frame.m_gyroGrid) {
        row.x = 0.01;
        row.y = -0.02;
        row.z = 0.005;
    }
    frame.CalculateFrameWarp();
    for (const Matrix3& m : frame.m_rowRotations) {
        ExpectIdentity(m);
    }
    ExpectEveryDiff(frame.m_warpResult, 0.0f, 0.0f);

    // The frame matrix equals the warp of the whole difference to the smoothed rotation (zero).
    const WarpInfo warp;
    // The angles are smoothed minus measured, that is zero minus the row values, which flips each
    // sign. Image size and focal length have to match those of the fixture's frame.
    const Matrix3 expected =
        warp.RotationWarp(1, {-0.01, 0.02, -0.005}, kNoOisShift, 400.0f, 300.0f, 512.0f);
    const std::vector<double>& stab = frame.m_warpResult.stabMatrix;
    ASSERT_EQ(stab.size(), 9u);
    for (size_t k = 0; k < 9; ++k) {
        EXPECT_DOUBLE_EQ(stab[k], expected[k]) << k;
    }
    // Makes sure that the comparison above was not made between two matrices close to identity.
    EXPECT_GT(std::fabs(stab[2]), 1.0) << "a 0.02 rad turn moves the image by pixels";
}

TEST(FrameWarpTest, DisplacementsAreRoundedToSixteenthsHalvesAwayFromZero) {
    struct Case {
        double shift;
        float expected;
    };
    // The warp moves points by minus the OIS shift.
    const Case cases[] = {{-0.03125, 0.0625f}, {0.03125, -0.0625f}, {-0.03, 0.0f},
                          {-0.1, 0.125f},      {-0.09375, 0.125f},  {-1.0, 1.0f}};
    for (const Case& c : cases) {
        frameInfo frame = MakeWarpFrame();
        frame.oisFlag = 2;
        SetOisRows(frame, {c.shift, 0.0});
        frame.CalculateFrameWarp();
        SCOPED_TRACE(c.shift);
        ExpectEveryDiff(frame.m_warpResult, c.expected, 0.0f);
    }
}

TEST(FrameWarpTest, WithoutRollingShutterCorrectionTheMarginBoundsTheDisplacement) {
    frameInfo frame = MakeWarpFrame();  // margin (400 - 200) / 2 = 100, (300 - 150) / 2 = 75
    frame.oisFlag = 2;
    // The shift asks for a move of (150, -90), beyond the margin on both axes, so each component
    // is limited separately and keeps its sign.
    SetOisRows(frame, {-150.0, 90.0});
    frame.CalculateFrameWarp();
    ExpectEveryDiff(frame.m_warpResult, 100.0f, -75.0f);

    frame.ersFlag = 1;  // the rolling-shutter path is not clamped
    frame.CalculateFrameWarp();
    ExpectEveryDiff(frame.m_warpResult, 150.0f, -90.0f);
}

TEST(FrameWarpTest, EisDisableSwitchZeroesDisplacementsAndTheFrameMatrix) {
    frameInfo frame = MakeWarpFrame();
    frame.ersFlag = 1;
    // Without the switch this smoothed angle would put a turn into the frame matrix, so the
    // identity checked below comes from the switch.
    frame.m_smoothedCenter.x = 0.02;
    // The switch is global, so it is put back straight after the call and before any assertion can
    // leave the test; otherwise later tests would run with stabilisation off.
    g_switch.eisDisable.store(true);
    frame.CalculateFrameWarp();
    g_switch.eisDisable.store(false);
    ExpectEveryDiff(frame.m_warpResult, 0.0f, 0.0f);
    ExpectIdentity(frame.m_stabMatrix[0]);
    EXPECT_EQ(frame.m_warpResult.stabMatrix,
              std::vector<double>(kIdentity3.begin(), kIdentity3.end()));
}

TEST(FrameWarpTest, SpatialAlignmentTranslatesPointsAndTheFrameMatrix) {
    frameInfo frame = MakeWarpFrame();
    frame.m_satInfo->satFlag = 1;
    // Row-major 3 x 3 matrix: elements 2 and 5 are the x and y translation, the same places that
    // are read from the frame matrix below.
    frame.m_satInfo->satMatrix = {1, 0, 4.0, 0, 1, -2.0, 0, 0, 1};
    frame.CalculateFrameWarp();
    ExpectDiffBeforeLastRowAndColumn(frame, 4.0f, -2.0f);

    frame.ersFlag = 1;  // points are not aligned; the frame matrix carries the alignment
    frame.CalculateFrameWarp();
    ExpectEveryDiff(frame.m_warpResult, 0.0f, 0.0f);
    const std::vector<double>& stab = frame.m_warpResult.stabMatrix;
    EXPECT_NEAR(stab[2], 4.0, 1e-9);
    EXPECT_NEAR(stab[5], -2.0, 1e-9);
}

TEST(FrameWarpTest, RowOffsetsAreSubtractedAndTheMiddleOneEntersTheFrameMatrix) {
    frameInfo frame = MakeWarpFrame();
    frame.m_rowOffsets.assign(frame.m_gyroGrid.size(), Point2d{1.5, -0.5});
    // The stages are run by hand in their order: the smoothed rows are filled, the row matrices
    // are built from them, and the grid calculation reads those matrices. Only the fourth argument
    // differs between the two grid calls; it decides whether the offsets move the points or the
    // middle one goes into the frame matrix.
    frame.FillSmoothedRows();
    frame.BuildRowRotations(frame.m_rowRotations, frame.m_stabMatrix, 0);
    frame.CalculateWarpGrid(frame.m_rowRotations, frame.m_warpResult, true, false, 1.0f, 1.0f);
    ExpectDiffBeforeLastRowAndColumn(frame, -1.5f, 0.5f);

    frame.CalculateWarpGrid(frame.m_rowRotations, frame.m_warpResult, true, true, 1.0f, 1.0f);
    ExpectEveryDiff(frame.m_warpResult, 0.0f, 0.0f);
    EXPECT_NEAR(frame.m_warpResult.stabMatrix[2], -1.5, 1e-9);
    EXPECT_NEAR(frame.m_warpResult.stabMatrix[5], 0.5, 1e-9);
}

TEST(FrameWarpTest, FaceFactorScalesTheReadoutCorrectionTowardsTheCentreRow) {
    frameInfo frame = MakeWarpFrame();
    frame.ersFlag = 1;
    for (size_t i = 0; i < frame.m_gyroGrid.size(); ++i) {
        frame.m_gyroGrid[i].x = 0.001 * static_cast<double>(i);
        frame.m_gyroGrid[i].y = -0.002 * static_cast<double>(i);
        frame.m_gyroGrid[i].z = 0.003 * static_cast<double>(i);
    }
    // Each x becomes centre + 0.5 * (x - centre): row 0 goes from 0 to 0.002 and row 8 from 0.008
    // to 0.006. The scaled values are written back into m_gyroGrid, so the measured rows are not
    // preserved by the calculation.
    frame.m_faceInfo->faceRsFactorX = 0.5f;
    frame.CalculateFrameWarp();
    // Centre row 4 stays; others move half-way towards it in x only.
    EXPECT_DOUBLE_EQ(frame.m_gyroGrid[4].x, 0.004);
    EXPECT_NEAR(frame.m_gyroGrid[0].x, 0.002, 1e-9);
    EXPECT_NEAR(frame.m_gyroGrid[8].x, 0.006, 1e-9);
    EXPECT_NEAR(frame.m_gyroGrid[0].y, 0.0, 1e-9);
    EXPECT_NEAR(frame.m_gyroGrid[0].z, 0.0, 1e-12);
}

TEST(FrameWarpTest, SecondPathIsComputedWithFeaturesAndRollingShutterCorrection) {
    frameInfo frame = MakeWarpFrame();
    frame.ersFlag = 1;
    // Together with ersFlag this requests a second result without the correction. The 3-pixel OIS
    // move appears there as point displacements, and its frame matrix stays identity.
    frame.disFlag = 1;
    frame.oisFlag = 2;
    SetOisRows(frame, {-3.0, 0.0});
    frame.CalculateFrameWarp();
    ExpectEveryDiff(frame.m_warpResultNoErs, 3.0f, 0.0f);
    ASSERT_EQ(frame.m_stabMatrixNoErs.size(), 1u);
    ExpectIdentity(frame.m_stabMatrixNoErs[0]);
}

TEST(FrameWarpTest, LensOffsetIsAddedWhenDistortionIsOn) {
    frameInfo frame = MakeWarpFrame();
    // Both flags are set, the one on the frame and the one on the lens object.
    frame.ldcFlag = 1;
    LensDistortion& lens = *frame.m_lensDistortion;
    lens.ldcFlag = 1;
    // A 32 x 24 table that shifts every point right by 2 pixels (image = calibration size).
    lens.tableW = 32;
    lens.tableH = 24;
    lens.ldcCaliWidth = 400;
    // Spreads 32 columns over pixels 0 to 399, so that an entry without the added 2 would map a
    // point onto itself. The step is not exact in float, hence the tolerance of 1e-3 below.
    const float perCell = 399.0f / 31.0f;
    for (int j = 0; j < 24; ++j) {
        for (int i = 0; i < 32; ++i) {
            // Entries are absolute image positions, stored row by row; the displacement is the
            // entry minus the point's own position.
            lens.tableX.push_back(perCell * static_cast<float>(i) + 2.0f);
            lens.tableY.push_back(perCell * static_cast<float>(j));
        }
    }
    frame.CalculateFrameWarp();
    const WarpResult& result = frame.m_warpResult;
    const GridInfo& grid = *frame.m_gridInfo;
    const size_t inner = 4 * 11 + 5;  // grid point (4, 5) lies inside the image
    EXPECT_NEAR(result.diffX[inner], 2.0f, 1e-3f);
    EXPECT_NEAR(result.diffY[inner], 0.0f, 1e-3f);
    EXPECT_NEAR(result.warpX[inner], GridX(grid, 5) + 2.0f, 1e-3f);
}

TEST(FrameWarpTest, CentreMatrixNeedsOneRowPerGyroRow) {
    frameInfo frame = MakeWarpFrame();
    std::vector<GyroDataStruct> rows(frame.m_gyroGrid.size());
    // Row 4 is the middle of nine and the one that determines the matrix. The difference is zero
    // minus its value, so -0.01 gives the 0.01 turn expected below.
    rows[4].z = -0.01;
    frame.CalCenterStabMatrix(rows);
    const WarpInfo warp;
    const Matrix3 expected = warp.RotationWarp(1, {0, 0, 0.01}, kNoOisShift, 400, 300, 512);
    ASSERT_EQ(frame.m_warpResult.centerMatrix.size(), 9u);
    for (size_t k = 0; k < 9; ++k) {
        EXPECT_DOUBLE_EQ(frame.m_warpResult.centerMatrix[k], expected[k]);
    }

    LogCapture capture;
    // Eight rows no longer match the nine gyro rows. The matrix from the first call must be
    // replaced by identity, not kept, and the mismatch is logged.
    rows.pop_back();
    frame.CalCenterStabMatrix(rows);
    EXPECT_EQ(frame.m_warpResult.centerMatrix,
              std::vector<double>(kIdentity3.begin(), kIdentity3.end()));
    const std::vector<std::string> errors = capture.Texts(kLogError);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Error: matrix size is 0!");
}

TEST(FrameWarpTest, MissingObjectsAreReportedInsteadOfDereferenced) {
    frameInfo frame;
    LogCapture capture;
    // A default record holds none of the objects that the warp reads. The call returns 1 instead
    // of 0 and logs a single error.
    EXPECT_EQ(frame.CalculateFrameWarp(), 1);
    EXPECT_EQ(capture.Texts(kLogError).size(), 1u);
}

// A pinhole camera with focal length f that turns by `angle` about one of its axes sees a scene
// point at pixel (x, y) (relative to the centre) at the pixel returned here.
struct Pixel {
    double x;
    double y;
};

// Turns the pixel into a ray at depth 1, rotates the ray and projects it back. For example, the
// centre pixel with axis 'y', angle -0.02 and f = 800 lands at x = 800 * tan(0.02), about 16
// pixels to the right.
Pixel PinholeAfterTurn(char axis, double angle, double f, Pixel p) {
    // The ray of the pixel, expressed in the turned camera: rotate by -angle.
    const double c = std::cos(-angle);
    const double s = std::sin(-angle);
    double rx = p.x / f;
    double ry = p.y / f;
    double rz = 1.0;
    if (axis == 'x') {
        // The new value is held back in a temporary because the next line still needs the old one;
        // the other two branches do the same.
        const double y2 = c * ry - s * rz;
        rz = s * ry + c * rz;
        ry = y2;
    } else if (axis == 'y') {
        const double x2 = c * rx + s * rz;
        rz = -s * rx + c * rz;
        rx = x2;
    } else {
        const double x2 = c * rx - s * ry;
        ry = s * rx + c * ry;
        rx = x2;
    }
    return {f * rx / rz, f * ry / rz};
}

// Applies a row-major 3 x 3 matrix to a centre-relative point. The division by q gives the
// perspective part, without which a turn about x or y would come out wrong away from the centre.
Pixel Project(const std::vector<double>& m, Pixel p) {
    const double q = m[6] * p.x + m[7] * p.y + m[8];
    return {(m[0] * p.x + m[1] * p.y + m[2]) / q, (m[3] * p.x + m[4] * p.y + m[5]) / q};
}

TEST(FrameWarpGeometryTest, WarpShowsTheSceneAsACameraTurnedBackByTheMeasuredAngle) {
    // The gyro's x and y axes are the camera's y and x axes. With a measured turn on every row and
    // a smoothed path at rest, the warp must show each scene point where a pinhole camera turned
    // by the opposite angle about the matching camera axis would see it: in the grid without
    // rolling-shutter correction, in the frame matrix with it.
    struct Case {
        double gx, gy, gz;
        char cameraAxis;
        double measured;
    };
    const double t = 0.02;
    // One turn about each axis, plus a negative one so that a lost sign cannot go unnoticed.
    const Case cases[] = {
        {t, 0, 0, 'y', t}, {0, t, 0, 'x', t}, {0, 0, t, 'z', t}, {0, -t, 0, 'x', -t}};
    const float focal = 800.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cameraAxis);
        WarpFrameSetup setup;
        setup.srcW = 640.0f;
        setup.srcH = 480.0f;
        // The margins are (640 - 160) / 2 = 240 and (480 - 120) / 2 = 180 pixels, against moves of
        // roughly 16 pixels at the centre for 0.02 rad.
        setup.dstW = 160.0f;  // wide margin: nothing is clamped
        setup.dstH = 120.0f;
        setup.focalLength = focal;
        frameInfo frame = MakeWarpFrame(setup);
        for (GyroDataStruct& row : frame.m_gyroGrid) {
            row.x = c.gx;
            row.y = c.gy;
            row.z = c.gz;
        }
        frame.CalculateFrameWarp();
        const GridInfo& grid = *frame.m_gridInfo;
        for (int i = 0; i < grid.gridHnum; ++i) {
            for (int j = 0; j < grid.gridWnum; ++j) {
                // The camera model works relative to the image centre, here (320, 240), while grid
                // coordinates start at the image corner.
                const Pixel p{GridX(grid, j) - 320.0, GridY(grid, i) - 240.0};
                const Pixel seen = PinholeAfterTurn(c.cameraAxis, -c.measured, focal, p);
                const size_t k = static_cast<size_t>(i * grid.gridWnum + j);
                // Half a rounding step is the largest error that rounding can add; the rest allows
                // for float arithmetic.
                ASSERT_NEAR(frame.m_warpResult.diffX[k], seen.x - p.x, kSixteenth / 2 + 1e-3)
                    << i << "," << j;
                ASSERT_NEAR(frame.m_warpResult.diffY[k], seen.y - p.y, kSixteenth / 2 + 1e-3)
                    << i << "," << j;
            }
        }

        // The rows are all equal, so the same turn now sits in the frame matrix alone. The matrix
        // is not rounded to sixteenths, which permits the tighter tolerance below.
        frame.ersFlag = 1;
        frame.CalculateFrameWarp();
        for (const Pixel p : {Pixel{-300.0, -200.0}, Pixel{250.0, 100.0}, Pixel{10.0, 230.0}}) {
            const Pixel seen = PinholeAfterTurn(c.cameraAxis, -c.measured, focal, p);
            const Pixel mapped = Project(frame.m_warpResult.stabMatrix, p);
            EXPECT_NEAR(mapped.x, seen.x, 1e-2);
            EXPECT_NEAR(mapped.y, seen.y, 1e-2);
        }
    }
}

}  // namespace
