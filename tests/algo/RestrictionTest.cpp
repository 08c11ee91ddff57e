/*
 * Checks the linear constraints A x <= b that Restriction and SatRestriction build for a window of
 * n frames, and the equality rows that pin entries of the path. The vector x holds one rotation
 * per frame for the first axis, then n for the second and n for the third, and each frame owns one
 * block of kRowsPerFrame rows. The tests take a window from MakeWindow, change a few entries, ask
 * for the matrices, then compare single coefficients or multiply the rows out with Slack. The
 * rotation test also sets the rows against an exact projection.
 */
#include "algo/Restriction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "algo/SatRestriction.h"
#include "algo/WindowFixture.h"

namespace {

// (A x)_r - bound_r for every row: positive means the row is violated.
std::vector<double> Slack(const ConstraintsMatrix& c, const std::vector<double>& x) {
    std::vector<double> excess;
    for (int32_t r = 0; r < c.matrix.rows(); ++r) {
        double ax = 0.0;
        for (int32_t col = 0; col < c.matrix.cols(); ++col) {
            ax += c.matrix(r, col) * x[col];
        }
        // The bound is stored as a single row, so the constraint index is its column.
        excess.push_back(ax - c.bound(0, r));
    }
    return excess;
}

// With no raw rotation and no shift, nothing is added to the margins, so the bounds can be
// compared exactly. Frame 2 gets its own padX to prove that the margin is read per frame and not
// once for the window.
TEST(Restriction, ZeroRotationsGiveMarginBoundsAndZeroIsFeasible) {
    const int32_t n = 4;
    WindowGeometry g;
    GypArryDataTag window = MakeWindow(n, g);
    window.padX(0, 2) = 30.0;  // frames may differ
    Restriction restriction;
    ConstraintsMatrix out;
    restriction.InequalityConstraints(out, window, n);
    ASSERT_EQ(out.matrix.rows(), kRowsPerFrame * n);
    ASSERT_EQ(out.matrix.cols(), 3 * n);
    ASSERT_EQ(out.bound.rows(), 1);
    ASSERT_EQ(out.bound.cols(), kRowsPerFrame * n);
    for (int32_t j = 0; j < n; ++j) {
        double ax = window.padX(0, j);
        for (int32_t corner = 0; corner < 4; ++corner) {
            // Each corner takes four rows, two for x and then two for y. Frame 2, corner 3 starts
            // at 22 * 2 + 12 = 56: rows 56 and 57 must hold 30.0, rows 58 and 59 padY.
            int32_t row = kRowsPerFrame * j + 4 * corner;
            EXPECT_EQ(out.bound(0, row), ax);
            EXPECT_EQ(out.bound(0, row + 1), ax);
            EXPECT_EQ(out.bound(0, row + 2), g.padY);
            EXPECT_EQ(out.bound(0, row + 3), g.padY);
        }
        // The last six rows of a block limit the angles themselves; with coefficients of 1 and -1,
        // a bound of 1.0 keeps each angle between -1 and 1.
        for (int32_t r = 16; r < 22; ++r) {
            EXPECT_EQ(out.bound(0, kRowsPerFrame * j + r), 1.0);
        }
    }
    // At x = 0 the product A x vanishes and the excess is just minus the bound, so this holds as
    // long as no bound is negative.
    for (double excess : Slack(out, std::vector<double>(3 * n, 0.0))) {
        EXPECT_LE(excess, 0.0);
    }
}

TEST(Restriction, EachFrameOnlyTouchesItsOwnColumns) {
    const int32_t n = 3;
    GypArryDataTag window = MakeWindow(n);
    Restriction restriction;
    ConstraintsMatrix out;
    restriction.InequalityConstraints(out, window, n);
    for (int32_t r = 0; r < out.matrix.rows(); ++r) {
        int32_t j = r / kRowsPerFrame;
        int32_t nonZero = 0;
        for (int32_t col = 0; col < 3 * n; ++col) {
            if (out.matrix(r, col) != 0.0) {
                // The remainder gives the frame and the quotient the axis: with n = 3, column 7 is
                // axis 2 of frame 1.
                EXPECT_EQ(col % n, j) << "row " << r << " col " << col;
                ++nonZero;
            }
        }
        // A row without coefficients would constrain nothing, and more than three would mean that
        // an axis is used twice or another frame leaks in.
        EXPECT_GE(nonZero, 1);
        EXPECT_LE(nonZero, 3);
    }
    // The limit rows pick one axis each: +X, +Y, +Z, -X, -Y, -Z.
    const int32_t limit = kRowsPerFrame * 1 + 16;
    // Frame 1's limit rows start at 22 + 16 = 38, and its three axes sit in columns 1, 4 and 7.
    EXPECT_EQ(out.matrix(limit, 1), 1.0);
    EXPECT_EQ(out.matrix(limit + 1, n + 1), 1.0);
    EXPECT_EQ(out.matrix(limit + 2, 2 * n + 1), 1.0);
    EXPECT_EQ(out.matrix(limit + 3, 1), -1.0);
    EXPECT_EQ(out.matrix(limit + 5, 2 * n + 1), -1.0);
}

// Pixel displacement of image point (x, y), relative to the image centre, when the camera turns
// by `angle` about one axis: 0 tilt (about the horizontal image axis), 1 pan (vertical axis),
// 2 roll (optical axis). Exact pinhole projection.
void PinholeShift(int32_t axis, double angle, double f, double x, double y, double& dx,
                  double& dy) {
    // The image point becomes the ray (x, y, f), is turned, and is scaled back to depth f. For the
    // centre point a pan gives dx = f tan(angle) and a tilt dy = -f tan(angle), which fixes the
    // signs the rows are compared with.
    double c = std::cos(angle), s = std::sin(angle);
    double rx = x, ry = y, rz = f;
    if (axis == 0) {
        ry = y * c - f * s;
        rz = y * s + f * c;
    } else if (axis == 1) {
        rx = x * c + f * s;
        rz = -x * s + f * c;
    } else {
        rx = x * c - y * s;
        ry = x * s + y * c;
    }
    // A roll leaves rz equal to f, so only tilt and pan change the scale. The angles used here
    // stay within about 0.12, which keeps rz well away from zero.
    dx = f * rx / rz - x;
    dy = f * ry / rz - y;
}

// The rows are linear in the angles while the true projection is not, so they can only agree away
// from the margin itself. Shifts between 0.85 and 1.15 of the margin are therefore not judged.
TEST(Restriction, RotationMovingACornerPastItsMarginViolatesItsRows) {
    WindowGeometry g;
    g.padX = 40.0;  // small enough for a roll to push the corners sideways past it
    g.padY = 30.0;
    GypArryDataTag window = MakeWindow(1, g);
    Restriction restriction;
    ConstraintsMatrix out;
    restriction.InequalityConstraints(out, window, 1);
    const double mx = (g.inWidth - g.cropWidth) / 2, my = (g.inHeight - g.cropHeight) / 2;
    const double cx = g.inWidth / 2, cy = g.inHeight / 2;
    // The order must match the row order of the matrix, because corner c is looked up at row 4 *
    // c: top left, top right, bottom right, bottom left.
    const double corners[4][2] = {
        {mx, my}, {g.inWidth - mx, my}, {g.inWidth - mx, g.inHeight - my}, {mx, g.inHeight - my}};
    int32_t violations = 0;
    int32_t clear = 0;
    for (int32_t axis = 0; axis < 3; ++axis) {
        for (double angle = -0.12; angle <= 0.12; angle += 0.005) {
            std::vector<double> x(3, 0.0);
            x[axis] = angle;
            std::vector<double> excess = Slack(out, x);
            for (int32_t c = 0; c < 4; ++c) {
                double dx, dy;
                PinholeShift(axis, angle, g.focalLength, corners[c][0] - cx, corners[c][1] - cy, dx,
                             dy);
                const double shift[2] = {dx, dy};
                const double margin[2] = {g.padX, g.padY};
                for (int32_t dir = 0; dir < 2; ++dir) {
                    double ratio = std::fabs(shift[dir]) / margin[dir];
                    // There is one frame, so no block offset is needed. Corner 2 in the y
                    // direction, for example, reads rows 10 and 11.
                    bool first = excess[4 * c + 2 * dir] > 0.0;
                    bool second = excess[4 * c + 2 * dir + 1] > 0.0;
                    // Exactly one row of the pair must fail. A shift of -36 in y against padY = 30
                    // has ratio 1.2: the first row is violated and the second still holds.
                    if (ratio > 1.15) {
                        // Row 2 dir bounds the shift towards negative coordinates, row
                        // 2 dir + 1 the shift towards positive ones.
                        EXPECT_EQ(first, shift[dir] < 0.0) << "axis " << axis << " angle " << angle;
                        EXPECT_EQ(second, shift[dir] > 0.0)
                            << "axis " << axis << " angle " << angle;
                        ++violations;
                    } else if (ratio < 0.85) {
                        EXPECT_FALSE(first || second) << "axis " << axis << " angle " << angle;
                        ++clear;
                    }
                }
            }
        }
    }
    // Without these counts the test would also pass if the angles never reached one of the two
    // bands.
    EXPECT_GT(violations, 50);
    EXPECT_GT(clear, 50);
}

// Three different raw rotations are used so that a row taking the wrong one shows up as a changed
// slack.
TEST(Restriction, BoundsAreShiftedByTheRawRotationOfTheirRow) {
    const int32_t n = 2;
    GypArryDataTag window = MakeWindow(n);
    const double start[3] = {0.01, -0.02, 0.005};
    const double end[3] = {0.015, -0.01, -0.004};
    const double mid[3] = {0.012, -0.015, 0.0};
    for (int32_t k = 0; k < 3; ++k) {
        // Only frame 1 is rotated; frame 0 stays at zero to catch a shift applied to the wrong
        // block.
        window.startRot[k](0, 1) = start[k];
        window.endRot[k](0, 1) = end[k];
        window.midRot[k](0, 1) = mid[k];
    }
    Restriction restriction;
    ConstraintsMatrix shifted;
    restriction.InequalityConstraints(shifted, window, n);
    ConstraintsMatrix plain;
    restriction.InequalityConstraints(plain, MakeWindow(n), n);

    // A x <= b + A r is A (x - r) <= b: setting frame 1's path to the start rotation leaves the
    // top-corner rows of frame 1 with exactly the slack they have at zero.
    auto at = [n](const double r[3]) {
        std::vector<double> x(3 * n, 0.0);
        for (int32_t k = 0; k < 3; ++k) {
            // With n = 2 this fills columns 1, 3 and 5 and leaves frame 0 at zero.
            x[k * n + 1] = r[k];
        }
        return x;
    };
    std::vector<double> zeroSlack = Slack(plain, std::vector<double>(3 * n, 0.0));
    std::vector<double> startSlack = Slack(shifted, at(start));
    std::vector<double> endSlack = Slack(shifted, at(end));
    std::vector<double> midSlack = Slack(shifted, at(mid));
    for (int32_t r = 0; r < kRowsPerFrame; ++r) {
        int32_t row = kRowsPerFrame + r;
        // Rows 0 to 7 (top corners) go with the start rotation, rows 8 to 15 (bottom corners) with
        // the end rotation, the limit rows with the middle one. Limit row 16 has bound 1 + 0.012 =
        // 1.012, so at x = 0.012 its excess is -1, as in the plain window at zero.
        const std::vector<double>& slack = r < 8 ? startSlack : (r < 16 ? endSlack : midSlack);
        EXPECT_NEAR(slack[row], zeroSlack[row], 1e-9) << "row " << r;
    }
    // Frame 0 keeps its rotation-free bounds.
    for (int32_t r = 0; r < kRowsPerFrame; ++r) {
        EXPECT_EQ(shifted.bound(0, r), plain.bound(0, r));
    }
}

// An odd difference is halved towards zero, on both sides: (1920 - 1913) / 2 gives 3 and (1920 -
// 1927) / 2 gives -3. Rounding down would give -4 for the second. A crop wider than the input is
// thus accepted and yields a negative margin.
TEST(Restriction, CornerPlacementFollowsTheCropMargin) {
    struct Case {
        int32_t cropWidth;
        double expectedMx;
    };
    // Column 2 of a frame's third row is cx - px - ox: with px = m_x and no OIS it gives m_x.
    for (Case c : {Case{1920, 0.0}, Case{1913, 3.0}, Case{1927, -3.0}}) {
        WindowGeometry g;
        g.cropWidth = c.cropWidth;
        Restriction restriction;
        ConstraintsMatrix out;
        restriction.InequalityConstraints(out, MakeWindow(1, g), 1);
        EXPECT_EQ(960.0 - out.matrix(2, 2), c.expectedMx) << "crop " << c.cropWidth;
    }
}

TEST(Restriction, MissingFocalLengthGivesFiniteRows) {
    WindowGeometry g;
    g.focalLength = 0.0;
    GypArryDataTag window = MakeWindow(2, g);
    window.focalLength = kolm::NdimArray<double>();  // also a missing array reads as 0
    Restriction plain;
    SatRestriction sat;
    // The cast gives both list entries the same pointer type, which the loop needs to deduce its
    // list. Both classes then run through the base interface.
    for (Restriction* r : {&plain, static_cast<Restriction*>(&sat)}) {
        ConstraintsMatrix out;
        r->InequalityConstraints(out, window, 2);
        ASSERT_EQ(out.matrix.rows(), 44);
        for (uint32_t k = 0; k < out.matrix.size(); ++k) {
            ASSERT_TRUE(std::isfinite(out.matrix.data()[k]));
        }
        for (uint32_t k = 0; k < out.bound.size(); ++k) {
            ASSERT_TRUE(std::isfinite(out.bound.data()[k]));
        }
        // Finite values alone could still describe an impossible constraint, so the first row must
        // also accept zero rotation.
        EXPECT_LE(Slack(out, std::vector<double>(6, 0.0))[0], 0.0);
    }
}

// Only a focal length that cannot be divided by drops the projection; a negative one is used
// as given (row 2, coefficient 0 is f + u (cy - py + a_y), u = (cy - py) / f without OIS).
TEST(Restriction, NegativeFocalLengthStillProjects) {
    WindowGeometry g;
    g.focalLength = -1500.0;
    GypArryDataTag window = MakeWindow(1, g);
    Restriction plain;
    SatRestriction sat;
    const double cy = 540.0, py = 54.0, ay = g.padY;
    // Here u = 486 / -1500 = -0.324. Using the magnitude of the focal length instead would flip
    // the sign of the whole coefficient.
    const double expected = g.focalLength + (cy - py) / g.focalLength * (cy - py + ay);
    for (Restriction* r : {&plain, static_cast<Restriction*>(&sat)}) {
        ConstraintsMatrix out;
        r->InequalityConstraints(out, window, 1);
        ASSERT_EQ(out.matrix.rows(), kRowsPerFrame);
        EXPECT_NEAR(out.matrix(2, 0), expected, 1e-9);
    }
}

// The shift raises one bound of a pair and lowers the other by the same amount, so their sum stays
// 2 * padX: the permitted range moves but keeps its width.
TEST(Restriction, OisShiftMovesTheMarginWindow) {
    GypArryDataTag window = MakeWindow(1);
    window.oisStart[kAxisX](0, 0) = 10.0;
    window.oisStart[kAxisY](0, 0) = -4.0;
    window.oisEnd[kAxisX](0, 0) = -6.0;
    Restriction restriction;
    ConstraintsMatrix out;
    restriction.InequalityConstraints(out, window, 1);
    WindowGeometry g;
    EXPECT_EQ(out.bound(0, 0), 10.0 + g.padX);
    EXPECT_EQ(out.bound(0, 1), g.padX - 10.0);
    EXPECT_EQ(out.bound(0, 2), -4.0 + g.padY);
    EXPECT_EQ(out.bound(0, 3), g.padY + 4.0);
    // The bottom corners take the end shift. Row 8 is the first x row of corner 2, and row 13 the
    // second x row of corner 3, where subtracting -6 adds 6.
    EXPECT_EQ(out.bound(0, 8), -6.0 + g.padX);
    EXPECT_EQ(out.bound(0, 13), g.padX + 6.0);
}

TEST(Restriction, EqualityRowsPinTheIndexesBelowTheHorizon) {
    EISV3FrameProcess process{3, 5, 5, 2, 11};
    std::vector<GyroDataStruct> pinned(2);
    pinned[0].x = 0.1, pinned[0].y = 0.2, pinned[0].z = 0.3;
    pinned[1].x = -0.1, pinned[1].y = -0.2, pinned[1].z = -0.3;
    Restriction restriction;
    ConstraintsMatrix out;
    restriction.EqualityConstraints(out, pinned, process, 1);
    ASSERT_EQ(out.matrix.rows(), 6);
    ASSERT_EQ(out.matrix.cols(), 33);
    // There are 11 columns per axis, so indexes 3 and 4 recur at 14 and 15, then at 25 and 26.
    const int32_t pinnedColumn[6] = {3, 4, 14, 15, 25, 26};
    for (int32_t r = 0; r < 6; ++r) {
        for (int32_t col = 0; col < 33; ++col) {
            EXPECT_EQ(out.matrix(r, col), col == pinnedColumn[r] ? 1.0 : 0.0);
        }
    }
    // Rows are grouped by axis and not by record: both x values, then both y, then both z.
    const double expectedBound[6] = {0.1, -0.1, 0.2, -0.2, 0.3, -0.3};
    ASSERT_EQ(out.bound.cols(), 6);
    for (int32_t r = 0; r < 6; ++r) {
        EXPECT_EQ(out.bound(0, r), expectedBound[r]);
    }

    // With 0 as the last argument the shape stays the same but every row reads 0 = 0, which any
    // path satisfies. The same output object is passed again, so values from the first call must
    // not survive.
    restriction.EqualityConstraints(out, pinned, process, 0);
    ASSERT_EQ(out.matrix.rows(), 6);
    ASSERT_EQ(out.bound.cols(), 6);
    for (uint32_t k = 0; k < out.matrix.size(); ++k) {
        EXPECT_EQ(out.matrix.data()[k], 0.0);
    }
    for (int32_t r = 0; r < 6; ++r) {
        EXPECT_EQ(out.bound(0, r), 0.0);
    }
}

TEST(Restriction, EqualityRowsWithoutARecordStayEmpty) {
    EISV3FrameProcess process{1, 5, 5, 2, 11};
    std::vector<GyroDataStruct> pinned(1);
    pinned[0].x = 0.5;
    Restriction restriction;
    ConstraintsMatrix out;
    restriction.EqualityConstraints(out, pinned, process, 4);
    // The last argument is 4 here and the coefficient is still 1.0, so it switches the pins on and
    // does not scale them.
    EXPECT_EQ(out.matrix(0, 3), 1.0);
    EXPECT_EQ(out.bound(0, 0), 0.5);
    for (int32_t col = 0; col < 33; ++col) {
        EXPECT_EQ(out.matrix(1, col), 0.0);  // no record 1: no pin to a made-up zero
    }
}

TEST(SatRestriction, IdentityAlignmentGivesThePlainRows) {
    const int32_t n = 3;
    GypArryDataTag window = MakeWindow(n);
    // Shifts and a raw rotation are added so that the two classes must agree on these terms too,
    // not just on the bare margins.
    window.oisStart[kAxisX](0, 1) = 3.0;
    window.oisEnd[kAxisY](0, 2) = -2.0;
    window.startRot[kAxisY](0, 0) = 0.02;
    // Frame 2 gets a real alignment: its rows must differ from the plain ones.
    const double aligned[9] = {1.01, 0.002, 3.0, -0.001, 0.99, -2.0, 1e-6, -2e-6, 1.0};
    for (int32_t v = 0; v < 9; ++v) {
        window.satRecords[2].matrix[v] = aligned[v];
    }
    Restriction plain;
    SatRestriction sat;
    ConstraintsMatrix a, b;
    plain.InequalityConstraints(a, window, n);
    sat.InequalityConstraints(b, window, n);
    ASSERT_EQ(a.matrix.size(), b.matrix.size());
    double frame2Difference = 0.0;
    for (int32_t r = 0; r < a.matrix.rows(); ++r) {
        for (int32_t col = 0; col < a.matrix.cols(); ++col) {
            double d = std::fabs(a.matrix(r, col) - b.matrix(r, col));
            if (r < 2 * kRowsPerFrame) {
                // The tolerance grows with the coefficient, since entries near the focal length
                // carry larger rounding errors than those near 1; the added 1.0 keeps it usable
                // for zeros.
                EXPECT_NEAR(d, 0.0, 1e-9 * (1.0 + std::fabs(a.matrix(r, col)))) << r << "," << col;
            } else {
                frame2Difference += d;
            }
        }
        if (r < 2 * kRowsPerFrame) {
            EXPECT_NEAR(a.bound(0, r), b.bound(0, r), 1e-9);
        }
    }
    // This fails if SatRestriction ignores the alignment records, which the comparison of frames 0
    // and 1 alone would not notice.
    EXPECT_GT(frame2Difference, 1.0);
}

}  // namespace
