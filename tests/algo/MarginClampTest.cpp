// Moving a window path back inside the frames' margins: frames that keep their rows stay bit for
// bit, a frame past its margin ends on it with the least movement the rows allow, a frame whose
// raw path already breaks its rows falls back to the raw path, and a constraint set of another
// shape changes nothing.
#include <gtest/gtest.h>

#include <vector>

#include "algo/MarginClamp.h"
#include "algo/Restriction.h"
#include "tests/algo/WindowFixture.h"

namespace {

constexpr int32_t kN = 3;

struct Rows {
    CompressedColumns a;
    kolm::NdimArray<double> bound;
};

Rows RowsOf(const GypArryDataTag& window) {
    Rows rows;
    Restriction().InequalityCompressed(rows.a, rows.bound, window, kN, ConstraintsMatrix{});
    return rows;
}

// Largest excess of frame j's rows over their bounds at x (positive when broken).
double WorstExcess(const Rows& rows, const std::vector<double>& x, int32_t j) {
    double worst = -1e300;
    for (int32_t r = kRowsPerFrame * j; r < kRowsPerFrame * (j + 1); ++r) {
        double value = 0.0;
        for (int64_t c = 0; c < rows.a.cols; ++c) {
            for (CscIndex e = rows.a.colStart[c]; e < rows.a.colStart[c + 1]; ++e) {
                if (rows.a.rowIndex[e] == r) {
                    value += rows.a.values[e] * x[c];
                }
            }
        }
        worst = std::max(worst, value - rows.bound.data()[r]);
    }
    return worst;
}

// Raw path zero; frame 0 corrected well inside its margin, frame 1 far past it on X (0.1 rad,
// 150 px of vertical move against 54 px) with a small Y correction, frame 2 not corrected.
const std::vector<double> kPath = {0.01, 0.1, 0.0, -0.005, 0.004, 0.0, 0.0, 0.0, 0.0};

TEST(ClampIntoMargin, MovesOnlyTheFrameBeyondItsMarginOntoIt) {
    const GypArryDataTag window = MakeWindow(kN);
    const Rows rows = RowsOf(window);
    const std::vector<double> raw(3 * kN, 0.0);
    std::vector<double> x = kPath;
    ASSERT_GT(WorstExcess(rows, x, 1), 1.0);
    EXPECT_EQ(ClampIntoMargin(x, raw, WindowInequality{&rows.a, &rows.bound}, kN), 1);
    for (int32_t j : {0, 2}) {
        for (int32_t k = 0; k < 3; ++k) {
            EXPECT_EQ(x[k * kN + j], kPath[k * kN + j]) << j << " " << k;
        }
    }
    // On the margin: every row kept, one of them just so.
    EXPECT_LE(WorstExcess(rows, x, 1), 1e-9);
    EXPECT_GT(WorstExcess(rows, x, 1), -1e-6);
    // Closer to the path than the largest share of the correction that keeps the rows (found
    // here by bisection): the output moves less than it would by scaling the correction.
    auto scaled = [](double t) {
        std::vector<double> v(3 * kN, 0.0);
        for (int32_t k = 0; k < 3; ++k) {
            v[k * kN + 1] = t * kPath[k * kN + 1];
        }
        return v;
    };
    double low = 0.0, high = 1.0;
    for (int i = 0; i < 60; ++i) {
        const double mid = 0.5 * (low + high);
        (WorstExcess(rows, scaled(mid), 1) <= 0.0 ? low : high) = mid;
    }
    const std::vector<double> share = scaled(low);
    double moved = 0.0, byScaling = 0.0;
    for (int32_t k = 0; k < 3; ++k) {
        const double p = kPath[k * kN + 1];
        moved += (x[k * kN + 1] - p) * (x[k * kN + 1] - p);
        byScaling += (share[k * kN + 1] - p) * (share[k * kN + 1] - p);
    }
    EXPECT_LT(moved, byScaling);
}

TEST(ClampIntoMargin, FrameWhoseRawPathBreaksItsRowsTakesItsRawPath) {
    GypArryDataTag window = MakeWindow(kN);
    window.padX = ConstantRow(kN, -5.0);  // no margin at all: even the raw path breaks a row
    const Rows rows = RowsOf(window);
    const std::vector<double> raw(3 * kN, 0.0);
    std::vector<double> x = kPath;
    EXPECT_EQ(ClampIntoMargin(x, raw, WindowInequality{&rows.a, &rows.bound}, kN), 2);
    for (int32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(x[k * kN + 0], 0.0);
        EXPECT_EQ(x[k * kN + 1], 0.0);
    }
}

TEST(ClampIntoMargin, ConstraintsOfAnotherShapeChangeNothing) {
    const Rows rows = RowsOf(MakeWindow(kN));
    const std::vector<double> raw(3 * kN, 0.0);
    std::vector<double> x = kPath;
    EXPECT_EQ(ClampIntoMargin(x, raw, WindowInequality{&rows.a, &rows.bound}, kN - 1), 0);
    EXPECT_EQ(ClampIntoMargin(x, raw, WindowInequality{}, kN), 0);
    EXPECT_EQ(x, kPath);
}

}  // namespace
