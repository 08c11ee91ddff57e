/*
 * Checks the path objective against slow, direct reference calculations. Small helpers build dense
 * forward-difference matrices, count extrema and sum squares. The first tests compare the
 * difference matrices and their single entries with those references. Later ones compare the
 * square and linear terms with the penalties written out by hand, then the per-axis factors of the
 * weight modes with worked values. Each Optimization object is given its parameters through
 * SetParams before it builds or computes anything.
 */
#include "algo/Optimization.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "algo/DifferenceMatrix.h"
#include "algo/WindowFixture.h"

namespace {

using Matrix = std::vector<std::vector<double>>;

// Multiplies and divides in step, so after step i the value is the whole number C(d - t + i, i)
// and the division is exact. For d = 4, t = 2 it goes 1, 3, 6.
double Binomial(int32_t d, int32_t t) {
    double c = 1.0;
    for (int32_t i = 1; i <= t; ++i) {
        c = c * (d - t + i) / i;
    }
    return c;
}

// (n-d) x n matrix of d-th forward differences: row r holds the signed binomial coefficients
// starting at column r, the last one positive.
Matrix ForwardDifferences(int32_t d, int32_t n) {
    // Needs n >= d, as a negative row count would turn into a huge size_t. With n = d there are no
    // rows.
    Matrix D(static_cast<size_t>(n - d), std::vector<double>(static_cast<size_t>(n), 0.0));
    for (int32_t r = 0; r < n - d; ++r) {
        for (int32_t t = 0; t <= d; ++t) {
            // The sign follows the distance from the last coefficient, so that one is positive for
            // odd and even d alike: d = 1 gives -1, 1 and d = 2 gives 1, -2, 1.
            D[r][r + t] = ((d - t) % 2 == 0 ? 1.0 : -1.0) * Binomial(d, t);
        }
    }
    return D;
}

TEST(DifferenceMatrix, EqualsGramOfForwardDifferences) {
    for (int32_t d = 1; d <= 4; ++d) {
        // Sizes start at 2d because below that the matrix is no longer the Gram matrix; the next
        // test shows this for d = 2, n = 3.
        for (int32_t n : {2 * d, 2 * d + 1, 13}) {
            Matrix D = ForwardDifferences(d, n);
            kolm::NdimArray<double> k = DifferenceMatrix(d, n);
            ASSERT_EQ(k.rows(), n);
            ASSERT_EQ(k.cols(), n);
            for (int32_t i = 0; i < n; ++i) {
                for (int32_t j = 0; j < n; ++j) {
                    double gram = 0.0;
                    for (const auto& row : D) {
                        gram += row[i] * row[j];
                    }
                    // Exact comparison works because both sides are sums of small integers, which
                    // doubles hold without rounding.
                    EXPECT_EQ(k(i, j), gram)
                        << "d=" << d << " n=" << n << " (" << i << "," << j << ")";
                }
            }
        }
    }
}

TEST(DifferenceMatrix, SmallWindowsTakeTheLeadingRows) {
    kolm::NdimArray<double> k = DifferenceMatrix(2, 3);
    // The middle row is both second from the start and second from the end, and takes the leading
    // pattern -2, 5, -4. The result is therefore not symmetric, and differs from the Gram matrix
    // of the single row 1, -2, 1, whose centre would be 4.
    const double expected[3][3] = {{1, -2, 1}, {-2, 5, -4}, {1, -2, 1}};
    for (int32_t i = 0; i < 3; ++i) {
        for (int32_t j = 0; j < 3; ++j) {
            EXPECT_EQ(k(i, j), expected[i][j]);
        }
    }
    for (int32_t d = 1; d <= 4; ++d) {
        kolm::NdimArray<double> one = DifferenceMatrix(d, 1);
        ASSERT_EQ(one.size(), 1u);
        EXPECT_EQ(one(0, 0), 1.0);
    }
    // Orders above 4 are not supported and give an empty matrix; DifferenceEntry gives 0 for the
    // same order.
    EXPECT_TRUE(DifferenceMatrix(5, 10).isEmpty());
}

// The banded builders read single entries: each is the dense matrix's, and nothing lies beyond
// the band |i - j| <= d, for windows smaller than 2d as well.
TEST(DifferenceMatrix, EntryIsTheDenseMatrixsAndZeroOutsideTheBand) {
    for (int32_t d = 1; d <= 4; ++d) {
        for (int32_t n = 1; n <= 12; ++n) {
            const kolm::NdimArray<double> k = DifferenceMatrix(d, n);
            // Runs one step past both ends, so indices outside the window must read as 0 as well.
            for (int32_t i = -1; i <= n; ++i) {
                for (int32_t j = -1; j <= n; ++j) {
                    const bool inside = i >= 0 && i < n && j >= 0 && j < n;
                    const double dense = inside ? k(i, j) : 0.0;
                    EXPECT_EQ(DifferenceEntry(d, n, i, j), dense)
                        << "d=" << d << " n=" << n << " (" << i << "," << j << ")";
                    if (std::abs(i - j) > d) {
                        EXPECT_EQ(dense, 0.0) << "d=" << d << " n=" << n;
                    }
                }
            }
        }
    }
    EXPECT_EQ(DifferenceEntry(5, 10, 0, 0), 0.0);
}

// The weights differ between the axes in every position, so a mix-up of axes changes the result.
// They are also exact in binary, which lets the block tests below compare with EXPECT_EQ.
AlgoInfo MakeAlgoInfo(float mode) {
    AlgoInfo info{};
    info.path3D[kAxisX] = {5.0f, 20.0f, 20.0f, 0.5f, 1.0f};
    info.path3D[kAxisY] = {3.0f, 10.0f, 2.5f, 1.5f, 2.0f};
    info.path3D[kAxisZ] = {1.0f, 4.0f, 8.0f, 0.25f, 0.5f};
    info.weightMode = mode;
    return info;
}

// Counts strict interior peaks and valleys: end points and plateaus do not count, so 0, 1, 0, 1, 0
// gives 3 and 0, 1, 1, 0 gives 0. The weight modes use this number plus one.
int32_t CountExtrema(const std::vector<double>& v) {
    int32_t count = 0;
    for (size_t k = 1; k + 1 < v.size(); ++k) {
        bool peak = v[k] > v[k - 1] && v[k] > v[k + 1];
        bool valley = v[k] < v[k - 1] && v[k] < v[k + 1];
        count += (peak || valley) ? 1 : 0;
    }
    return count;
}

double SumOfSquares(const std::vector<double>& v) {
    double s = 0.0;
    for (double x : v) {
        s += x * x;
    }
    return s;
}

// Plain product D * x; x must not be longer than the rows of D.
std::vector<double> Apply(const Matrix& D, const std::vector<double>& x) {
    std::vector<double> out(D.size(), 0.0);
    for (size_t r = 0; r < D.size(); ++r) {
        for (size_t c = 0; c < x.size(); ++c) {
            out[r] += D[r][c] * x[c];
        }
    }
    return out;
}

// Evaluates 0.5 x'Px + qx at random points and compares it with the penalties computed straight
// from their definition. The fixed seed makes every run use the same numbers.
TEST(Optimization, ObjectiveEqualsWeightedPenaltiesUpToAConstant) {
    const int32_t n = 15;
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> uniform(-0.05, 0.05);
    GypArryDataTag window = MakeWindow(n);
    std::vector<double> raw[3];
    for (int32_t k = 0; k < 3; ++k) {
        for (int32_t i = 0; i < n; ++i) {
            raw[k].push_back(uniform(rng));
        }
        window.midRot[k] = Row(raw[k]);
    }
    AlgoInfo info = MakeAlgoInfo(6.0f);
    Optimization objective;
    objective.SetParams(&info);
    EISV3FrameProcess process{3, 7, 7, 2, n};
    kolm::NdimArray<double> P = objective.BuildSquareMatrix(window, process);
    kolm::NdimArray<double> q = objective.BuildLinearMatrix(window);
    ASSERT_EQ(P.rows(), 3 * n);
    ASSERT_EQ(P.cols(), 3 * n);
    ASSERT_EQ(q.rows(), 1);
    ASSERT_EQ(q.cols(), 3 * n);

    for (int trial = 0; trial < 5; ++trial) {
        std::vector<double> x(3 * n);
        for (double& v : x) {
            v = uniform(rng);
        }
        double quadratic = 0.0;
        for (int32_t i = 0; i < 3 * n; ++i) {
            for (int32_t j = 0; j < 3 * n; ++j) {
                quadratic += x[i] * P(i, j) * x[j];
            }
        }
        double objectiveValue = 0.5 * quadratic;
        for (int32_t i = 0; i < 3 * n; ++i) {
            objectiveValue += q(0, i) * x[i];
        }

        double penalties = 0.0;
        double constant = 0.0;
        for (int32_t k = 0; k < 3; ++k) {
            const AxisWeights& w = info.path3D[k];
            double a = CountExtrema(raw[k]) + 1;  // mode 6
            // The solution vector holds the axes one after another, so with n = 15 the Y values
            // are elements 15 to 29.
            std::vector<double> xk(x.begin() + k * n, x.begin() + (k + 1) * n);
            std::vector<double> diff(n);
            for (int32_t i = 0; i < n; ++i) {
                diff[i] = xk[i] - raw[k][i];
            }
            const double orderWeights[4] = {w.w1, w.w2, w.w3, w.w4};
            double axisSum = w.wr * SumOfSquares(diff);
            for (int32_t d = 1; d <= 4; ++d) {
                axisSum += orderWeights[d - 1] * SumOfSquares(Apply(ForwardDifferences(d, n), xk));
            }
            penalties += a * axisSum;
            // Expanding wr * |x - raw|^2 leaves wr * |raw|^2, which does not depend on x and so
            // appears in neither P nor q. It has to be subtracted before comparing.
            constant += a * w.wr * SumOfSquares(raw[k]);
        }
        EXPECT_NEAR(objectiveValue, penalties - constant, 1e-12 + 1e-9 * std::fabs(penalties));
    }
}

// With one frame every difference matrix is the single value 1, so each weight enters once: 19 for
// Y. The block still spans all three axes, with Y at index 1 and zeros elsewhere.
TEST(Optimization, SingleFrameBlockIsTheSumOfTheWeights) {
    AlgoInfo info = MakeAlgoInfo(1.0f);
    Optimization objective;
    objective.SetParams(&info);
    kolm::NdimArray<double> block = objective.BuildAxisBlock(kAxisY, 1);
    ASSERT_EQ(block.rows(), 3);
    const AxisWeights& w = info.path3D[kAxisY];
    double sum = static_cast<double>(w.wr) + w.w1 + w.w2 + w.w3 + w.w4;
    for (int32_t i = 0; i < 3; ++i) {
        for (int32_t j = 0; j < 3; ++j) {
            EXPECT_EQ(block(i, j), (i == 1 && j == 1) ? sum : 0.0);
        }
    }
}

// One row of the mode table, with the expected factors in X, Y, Z order. The total range is 4, so
// mode 2 gives X ((4 - 1) / 4)^2 = 9/16 and mode 5 gives (1/4)^2; modes 3 and 4 multiply these by
// the extrema count. Fractions are cut off, so 6.9 acts as 6, and modes outside 1 to 6 give 1.
struct WeightModeCase {
    float mode;
    double expected[3];
};

// X = (0, 1, 0, 1, 0): range 1, four extrema; Y a ramp of range 1; Z a ramp of range 2.
const WeightModeCase kWeightModes[] = {
    {1.0f, {1.0, 1.0, 1.0}},
    {2.0f, {9.0 / 16, 9.0 / 16, 1.0 / 4}},
    {3.0f, {9.0 / 16 * 4, 9.0 / 16, 1.0 / 4}},
    {4.0f, {1.0 / 16 * 4, 1.0 / 16, 1.0 / 4}},
    {5.0f, {1.0 / 16, 1.0 / 16, 1.0 / 4}},
    {6.0f, {4.0, 1.0, 1.0}},
    {6.9f, {4.0, 1.0, 1.0}},
    {0.0f, {1.0, 1.0, 1.0}},
    {7.0f, {1.0, 1.0, 1.0}},
    {-2.0f, {1.0, 1.0, 1.0}},
};

class WeightMode : public ::testing::TestWithParam<WeightModeCase> {};

TEST_P(WeightMode, AxisWeights) {
    const WeightModeCase& c = GetParam();
    GypArryDataTag window = MakeWindow(5);
    window.midRot[kAxisX] = Row({0, 1, 0, 1, 0});
    window.midRot[kAxisY] = Row({0, 0.25, 0.5, 0.75, 1});
    window.midRot[kAxisZ] = Row({0, 0.5, 1, 1.5, 2});
    AlgoInfo info = MakeAlgoInfo(c.mode);
    Optimization objective;
    objective.SetParams(&info);
    double a[3];
    objective.ComputeAxisWeights(window, a);
    for (int32_t k = 0; k < 3; ++k) {
        // The tolerance absorbs the 1e-8 added to each range, which moves the results slightly off
        // the round fractions in the table.
        EXPECT_NEAR(a[k], c.expected[k], 1e-7) << "mode " << c.mode << " axis " << k;
        EXPECT_EQ(objective.AxisWeight(k), a[k]);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, WeightMode, ::testing::ValuesIn(kWeightModes));

// Modes 4 and 5 square the quotient range / total itself; scaling by 1 / total instead rounds
// differently for the Z axis of this window.
TEST(Optimization, OwnShareModesDivideByTheTotal) {
    GypArryDataTag window = MakeWindow(5);
    window.midRot[kAxisX] = Row({0, 1, 0, 1, 0});
    window.midRot[kAxisY] = Row({0, 0.25, 0.5, 0.75, 1});
    window.midRot[kAxisZ] = Row({0, 0.5, 1, 1.5, 2});
    // Repeats the 1e-8 offset on each range, since the comparison below is exact and would fail
    // without it.
    const double range[3] = {1.0 + 1e-8, 1.0 + 1e-8, 2.0 + 1e-8};
    const double count[3] = {4.0, 1.0, 1.0};
    const double total = range[0] + range[1] + range[2];
    for (float mode : {4.0f, 5.0f}) {
        AlgoInfo info = MakeAlgoInfo(mode);
        Optimization objective;
        objective.SetParams(&info);
        double a[3];
        objective.ComputeAxisWeights(window, a);
        for (int32_t k = 0; k < 3; ++k) {
            double share = range[k] / total;
            EXPECT_EQ(a[k], mode == 4.0f ? share * share * count[k] : share * share)
                << "mode " << mode << " axis " << k;
        }
    }
}

TEST(Optimization, ModeSixExampleAndConstantAxis) {
    GypArryDataTag window = MakeWindow(5);
    window.midRot[kAxisX] = Row({0, 1, 0, 1, 0});
    window.midRot[kAxisY] = ConstantRow(5, 0.3);
    window.midRot[kAxisZ] = Row({0, 1, 2, 3, 4});
    AlgoInfo info = MakeAlgoInfo(6.0f);
    Optimization objective;
    objective.SetParams(&info);
    double a[3];
    objective.ComputeAxisWeights(window, a);
    // Three interior extrema plus one. The constant Y and the ramp Z have none, so their factor
    // stays 1.
    EXPECT_EQ(a[kAxisX], 4.0);
    EXPECT_EQ(a[kAxisY], 1.0);
    EXPECT_EQ(a[kAxisZ], 1.0);

    // A constant axis has range 1e-8: in mode 5 its share is (1e-8 / S)^2.
    info.weightMode = 5.0f;
    objective.SetParams(&info);
    objective.ComputeAxisWeights(window, a);
    double total = 1.0 + 1e-8 + 1e-8 + 4.0 + 1e-8;
    // The expected value is about 4e-18, so the tolerance has to be far smaller still to tell it
    // from zero.
    EXPECT_NEAR(a[kAxisY], (1e-8 / total) * (1e-8 / total), 1e-30);
}

// Ranges 1, 1 and 2 give (3/4)^2 for X and Y and (2/4)^2 for Z. Y has a valley and X has no
// extremum, so their exact equality also shows that mode 2 ignores the count.
TEST(Optimization, ModeTwoExample) {
    GypArryDataTag window = MakeWindow(3);
    window.midRot[kAxisX] = Row({0, 1, 1});
    window.midRot[kAxisY] = Row({1, 0, 1});
    window.midRot[kAxisZ] = Row({2, 0, 0});
    AlgoInfo info = MakeAlgoInfo(2.0f);
    Optimization objective;
    objective.SetParams(&info);
    double a[3];
    objective.ComputeAxisWeights(window, a);
    EXPECT_NEAR(a[kAxisX], 0.5625, 1e-8);
    EXPECT_NEAR(a[kAxisY], 0.5625, 1e-8);
    EXPECT_NEAR(a[kAxisZ], 0.25, 1e-8);
    EXPECT_EQ(a[kAxisX], a[kAxisY]);
}

TEST(Optimization, FourthDifferenceIsInertWhenItsWeightIsZero) {
    AlgoInfo info = MakeAlgoInfo(1.0f);
    Optimization withZero;
    info.path3D[kAxisZ].w4 = 0.0f;
    withZero.SetParams(&info);
    // The sizes 1, 3 and 6 lie below twice the fourth order, where the small-window rows apply,
    // and 12 lies above it.
    for (int32_t n : {1, 3, 6, 12}) {
        kolm::NdimArray<double> block = withZero.BuildAxisBlock(kAxisZ, n);
        const AxisWeights& w = info.path3D[kAxisZ];
        kolm::NdimArray<double> k1 = DifferenceMatrix(1, n), k2 = DifferenceMatrix(2, n),
                                k3 = DifferenceMatrix(3, n);
        for (int32_t i = 0; i < n; ++i) {
            for (int32_t j = 0; j < n; ++j) {
                double expected = (i == j ? static_cast<double>(w.wr) : 0.0) + k1(i, j) * w.w1 +
                                  k2(i, j) * w.w2 + k3(i, j) * w.w3;
                // The Z block starts at row and column 2n. Its entries must equal the sum of the
                // raw-path weight and the first three orders alone.
                EXPECT_EQ(block(2 * n + i, 2 * n + j), expected);
            }
        }
    }
}

}  // namespace
