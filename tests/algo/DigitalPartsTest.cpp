// The pieces of the feature-based path: its objective, constraints and solve of one axis.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "algo/DifferenceMatrix.h"
#include "algo/OptimizationDigital.h"
#include "algo/OsqpSolverDigital.h"
#include "algo/RestrictionDigital.h"
#include "platform/AndroidLog.h"
#include "platform/TestSeams.h"
#include "tests/algo/TimingLines.h"
#include "tests/algo/WindowFixture.h"

namespace {

// The tuning's feature-path weights: w1 5, w2 20, w3 20, wr 1; a w4 that must not be used.
AlgoInfo FeatureWeights(float wr) {
    AlgoInfo info{};
    info.path3D[0] = {99.0f, 99.0f, 99.0f, 99.0f, 99.0f};  // the gyro path's: not read here
    info.path5D = {5.0f, 20.0f, 20.0f, 7.0f, wr};
    return info;
}

// The equality test relies on these numbers: 15 is the number of columns, and the two pins land on
// columns 5 and 6, just below index 7.
EISV3FrameProcess FrameProcessD10() {
    return EISV3FrameProcess{3, 7, 7, 2, 15};
}

TEST(OptimizationDigital, SquareMatrixIsTwiceTheWeightedDifferencesWithoutTheFourth) {
    OptimizationDigital objective;
    const AlgoInfo info = FeatureWeights(1.0f);
    objective.SetParams(&info);
    EXPECT_EQ(objective.Weights().w1, 5.0f);
    EXPECT_EQ(objective.Weights().wr, 1.0f);
    const int32_t n = 9;
    const kolm::NdimArray<double> P = objective.BuildSquareMatrix(n);
    ASSERT_EQ(P.rows(), n);
    ASSERT_EQ(P.cols(), n);
    const kolm::NdimArray<double> k1 = DifferenceMatrix(1, n);
    const kolm::NdimArray<double> k2 = DifferenceMatrix(2, n);
    const kolm::NdimArray<double> k3 = DifferenceMatrix(3, n);
    for (int32_t i = 0; i < n; ++i) {
        for (int32_t j = 0; j < n; ++j) {
            // The identity term carries a plain 1 while wr is 1 here, so this check reads the same
            // whether or not that term is scaled by wr. The loop covers both triangles, so
            // symmetry is checked too.
            const double expected =
                2.0 * ((i == j ? 1.0 : 0.0) + 5.0 * k1(i, j) + 20.0 * k2(i, j) + 20.0 * k3(i, j));
            EXPECT_EQ(P(i, j), expected) << i << "," << j;
        }
    }
    // A null record keeps the weights.
    objective.SetParams(nullptr);
    EXPECT_EQ(objective.Weights().w3, 20.0f);
}

TEST(OptimizationDigital, LinearRowUsesTheSinglePrecisionFactor) {
    OptimizationDigital objective;
    const AlgoInfo info = FeatureWeights(0.1f);
    objective.SetParams(&info);
    const kolm::NdimArray<double> q = objective.BuildLinearMatrix(Row({3.0, -1.5, 10.0}));
    ASSERT_EQ(q.size(), 3u);
    // The product is formed in float and only then widened. Since 0.1f is not exactly 0.1, the
    // result differs slightly from the double -0.2.
    const double factor = static_cast<double>(-2.0f * 0.1f);
    // Without this difference the exact comparisons below could not tell a single-precision factor
    // from a double one.
    ASSERT_NE(factor, -0.2);
    EXPECT_EQ(q(0, 0), 3.0 * factor);
    EXPECT_EQ(q(0, 1), -1.5 * factor);
    EXPECT_EQ(q(0, 2), 10.0 * factor);
}

TEST(RestrictionDigital, InequalityKeepsEveryValueWithinItsMargins) {
    RestrictionDigital restriction;
    ConstraintsMatrix out;
    restriction.InequalityConstraints(out, Row({1.0, 2.0, 0.0}), Row({4.0, 0.0, 3.0}),
                                      Row({10.0, -5.0, 0.5}), 3);
    ASSERT_EQ(out.matrix.rows(), 6);
    ASSERT_EQ(out.matrix.cols(), 3);
    ASSERT_EQ(out.bound.size(), 6u);
    // Each value gives two rows: x <= path + high, then -x <= low - path. For the first value, 10
    // + 4 = 14 and 1 - 10 = -9; for the second, -5 + 0 = -5 and 2 + 5 = 7.
    const double bound[6] = {14.0, -9.0, -5.0, 7.0, 3.5, -0.5};
    for (int32_t r = 0; r < 6; ++r) {
        EXPECT_EQ(out.bound(0, r), bound[r]) << r;
        for (int32_t c = 0; c < 3; ++c) {
            // Rows 2c and 2c + 1 belong to column c, the even one with +1 for the upper limit and
            // the odd one with -1 for the lower, so row 3 holds -1 in column 1.
            const double expected = c == r / 2 ? (r % 2 == 0 ? 1.0 : -1.0) : 0.0;
            EXPECT_EQ(out.matrix(r, c), expected) << r << "," << c;
        }
    }
}

TEST(RestrictionDigital, EqualityPinsTheIndexesBelowTheOutputRangeAfterTheFirstRun) {
    RestrictionDigital restriction;
    const EISV3FrameProcess fp = FrameProcessD10();
    ConstraintsMatrix first;
    // Two pins are passed, but run 0 must ignore them. The rows keep their place as 0 = 0, which
    // any x satisfies, so the matrix shape does not depend on the run.
    restriction.EqualityConstraints(first, {1.5, -2.5}, fp, 0);
    ASSERT_EQ(first.matrix.rows(), 2);
    ASSERT_EQ(first.matrix.cols(), 15);
    for (uint32_t k = 0; k < first.matrix.size(); ++k) {
        EXPECT_EQ(first.matrix.data()[k], 0.0);
    }
    EXPECT_EQ(first.bound(0, 0), 0.0);
    EXPECT_EQ(first.bound(0, 1), 0.0);

    ConstraintsMatrix later;
    restriction.EqualityConstraints(later, {1.5, -2.5}, fp, 4);
    for (int32_t r = 0; r < 2; ++r) {
        for (int32_t c = 0; c < 15; ++c) {
            EXPECT_EQ(later.matrix(r, c), c == 5 + r ? 1.0 : 0.0) << r << "," << c;
        }
    }
    EXPECT_EQ(later.bound(0, 0), 1.5);
    EXPECT_EQ(later.bound(0, 1), -2.5);

    // A pin the previous run did not leave stays free.
    ConstraintsMatrix short_;
    // One pin for two rows: row 0 is still pinned, while row 1 must stay all zero with bound 0. A
    // 1 left at column 6 would force that value to zero instead of freeing it.
    restriction.EqualityConstraints(short_, {1.5}, fp, 4);
    EXPECT_EQ(short_.matrix(1, 6), 0.0);
    EXPECT_EQ(short_.bound(0, 1), 0.0);
}

// One axis to solve: x[i] may lie between path[i] - low[i] and path[i] + high[i]. All three
// vectors need the same length, because Solve takes the count from path alone.
struct AxisCase {
    std::vector<double> path;
    std::vector<double> low;
    std::vector<double> high;
};

// Builds objective and constraints afresh for each call, so no state passes between solves. The
// result is an empty row when the solve gives nothing usable, and status then tells why.
kolm::NdimArray<double> Solve(const AxisCase& c, int32_t& status) {
    const int32_t n = static_cast<int32_t>(c.path.size());
    OptimizationDigital objective;
    const AlgoInfo info = FeatureWeights(1.0f);
    objective.SetParams(&info);
    RestrictionDigital restriction;
    ConstraintsMatrix inequality;
    ConstraintsMatrix equality;
    restriction.InequalityConstraints(inequality, Row(c.low), Row(c.high), Row(c.path), n);
    const EISV3FrameProcess fp{1, 2, 5, 2, n};
    // Run 0 without pins makes the equality rows trivial, so only the margins limit the solution.
    restriction.EqualityConstraints(equality, {}, fp, 0);
    OsqpSolverDigital solver;
    return solver.OsqpRunDig(objective.BuildSquareMatrix(n),
                             objective.BuildLinearMatrix(Row(c.path)), inequality, equality, fp,
                             status);
}

const std::vector<double> kJitteryPath = {0.0, 3.0, -2.0, 4.0, -1.0, 2.5, -3.0, 1.0};

TEST(OsqpSolverDigital, SmoothsWithinTheMarginsAndZeroMarginsGiveTheMeasuredPath) {
    int32_t status = 0;
    // The path spans -3 to 4, so a flat row anywhere in that range is at most 7 from every value
    // and fits within margins of 10.
    const std::vector<double> wide(8, 10.0);
    const kolm::NdimArray<double> smooth = Solve({kJitteryPath, wide, wide}, status);
    EXPECT_EQ(status, 1);
    ASSERT_EQ(smooth.size(), 8u);
    double measuredSteps = 0.0;
    double smoothSteps = 0.0;
    for (int32_t i = 1; i < 8; ++i) {
        measuredSteps += std::fabs(kJitteryPath[i] - kJitteryPath[i - 1]);
        smoothSteps += std::fabs(smooth(0, i) - smooth(0, i - 1));
    }
    // The measured steps add up to 3 + 5 + 6 + 5 + 3.5 + 5.5 + 4 = 32, so the smoothed ones must
    // total less than 6.4.
    EXPECT_LT(smoothSteps, 0.2 * measuredSteps);

    const std::vector<double> tight(8, 1.0);
    const kolm::NdimArray<double> bounded = Solve({kJitteryPath, tight, tight}, status);
    ASSERT_EQ(bounded.size(), 8u);
    for (int32_t i = 0; i < 8; ++i) {
        // OSQP is iterative and meets constraints only to a tolerance, hence the small allowance
        // beyond the margin of 1.
        EXPECT_LE(std::fabs(bounded(0, i) - kJitteryPath[i]), 1.0 + 1e-3) << i;
    }

    // With zero margins each pair of rows reads x <= path and x >= path, leaving the path as the
    // only feasible point whatever the smoothing weights ask for.
    const std::vector<double> none(8, 0.0);
    const kolm::NdimArray<double> pinned = Solve({kJitteryPath, none, none}, status);
    EXPECT_EQ(status, 1);
    ASSERT_EQ(pinned.size(), 8u);
    for (int32_t i = 0; i < 8; ++i) {
        EXPECT_NEAR(pinned(0, i), kJitteryPath[i], 1e-3) << i;
    }
}

TEST(OsqpSolverDigital, NoUsableSolutionGivesNoRowAndAFailureStatus) {
    // Margins that leave no room: path + 5 <= x <= path - 5. The solver reports infeasibility
    // and its solution is not a number.
    int32_t status = 0;
    const std::vector<double> negative(8, -5.0);
    EXPECT_TRUE(Solve({kJitteryPath, negative, negative}, status).isEmpty());
    // In OSQP -3 is primal infeasible, while -2 means the iteration limit was reached, so running
    // out of iterations does not pass here.
    EXPECT_LE(status, -3);

    // An upper bound below the inequality rows' lower bound: the solver refuses the set-up.
    eis::platform::testing::LogCapture log;
    std::vector<double> hugeLow(8, 1.0);
    hugeLow[3] = 1e16;
    std::vector<double> hugeHigh(8, 1.0);
    // Both limits of entry 3 become 4 - 1e16, so its two rows do not contradict each other. What
    // fails is the upper bound of about -1e16 against the lower bound given to the solver.
    hugeHigh[3] = -1e16;
    // The infeasible solve left a negative status; clearing it shows that the next call writes its
    // own.
    status = 0;
    EXPECT_TRUE(Solve({kJitteryPath, hugeLow, hugeHigh}, status).isEmpty());
    EXPECT_EQ(status, kDigitalUnsolved);
    // The capture begins after the infeasible solve, so only messages of the refused set-up are
    // counted.
    const std::vector<std::string> errors = log.Texts(eis::platform::kLogError);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("osqp_setup failed"), std::string::npos) << errors[0];
}

// Statuses 3 and 4 (approximately infeasible) leave x at the solver's fill value, a finite 2.1e9:
// no row, and a status no caller takes for a solved one. Status 2 (solved inaccurately) is a row.
TEST(OsqpSolverDigital, ApproximatelyInfeasibleStatusesGiveNoRow) {
    // This fill value is finite, so a not-a-number test on x would let it through; the row has to
    // be rejected by its status.
    const std::vector<double> fill(4, OSQP_NAN);
    for (c_int forced : {OSQP_PRIMAL_INFEASIBLE_INACCURATE, OSQP_DUAL_INFEASIBLE_INACCURATE}) {
        int32_t status = 0;
        EXPECT_TRUE(DigitalRowOfSolve(fill.data(), 4, forced, status).isEmpty()) << forced;
        EXPECT_EQ(status, kDigitalUnsolved) << forced;
    }
    const std::vector<double> solved = {0.5, -0.5, 1.0, 2.0};
    int32_t status = 0;
    const kolm::NdimArray<double> row =
        DigitalRowOfSolve(solved.data(), 4, OSQP_SOLVED_INACCURATE, status);
    // An accepted status is passed on unchanged, so a caller can still tell an inaccurate solution
    // from an exact one.
    EXPECT_EQ(status, OSQP_SOLVED_INACCURATE);
    ASSERT_EQ(row.size(), 4u);
    EXPECT_EQ(std::vector<double>(row.data(), row.data() + 4), solved);
}

// The set-up steps of a feature solve are timed in its own name, not in that of the gyro solve.
TEST(OsqpSolverDigital, SetUpStepsAreTimedInItsOwnName) {
    const std::vector<double> room(8, 2.0);
    int32_t status = 0;
    const std::vector<std::string> lines = TimingLinesOf([&] {
        Solve({kJitteryPath, room, room}, status);
    });
    for (const char* label : {"matrix2csc_uppertri", "matrix2csc", "osqp_set_default_settings"}) {
        EXPECT_TRUE(HasTimingLine(lines, "OsqpRunDig", label)) << label;
        // OsqpRun is a prefix of OsqpRunDig, so this holds only if the timing lines are matched on
        // the whole name.
        EXPECT_FALSE(HasTimingLine(lines, "OsqpRun", label)) << label;
    }
    // Together with the three labels found above, this count rules out further or repeated timing
    // lines.
    EXPECT_EQ(lines.size(), 3u);
}

}  // namespace
