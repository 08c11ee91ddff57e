// One run of the path solve: seeding and shifting of the histories, the warm start, the
// fallbacks of a failed or refused solve, and the blended output.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "algo/Optimization.h"
#include "algo/OsqpSolver.h"
#include "algo/Restriction.h"
#include "common/base/Switches.h"
#include "platform/AndroidLog.h"
#include "platform/TestSeams.h"
#include "tests/algo/WindowFixture.h"

namespace {

using eis::platform::testing::LogCapture;

constexpr int32_t kN = 4;

// Window of kN frames whose raw path is `raw` (X, Y, Z rows of kN values).
GypArryDataTag RawWindow(const std::vector<double> (&raw)[3]) {
    GypArryDataTag data = MakeWindow(kN);
    for (int32_t axis = 0; axis < 3; ++axis) {
        data.midRot[axis] = Row(raw[axis]);
    }
    return data;
}

// minimise |x - target|^2 over the 3n values, with the given dense inequality rows (or none)
// and no equality row.
OsqpProblem Pull(const std::vector<double>& target, const ConstraintsMatrix& inequality = {}) {
    const int32_t N = static_cast<int32_t>(target.size());
    kolm::NdimArray<double> P = kolm::NdimArray<double>::zeros(N, N);
    kolm::NdimArray<double> q = kolm::NdimArray<double>::zeros(1, N);
    for (int32_t i = 0; i < N; ++i) {
        P(i, i) = 2.0;
        q(0, i) = -2.0 * target[i];
    }
    ConstraintsMatrix none;
    return OsqpProblem::FromDense(P, q, inequality, none);
}

// x0 <= -1 and -x0 <= -1: no point satisfies both.
ConstraintsMatrix Contradiction() {
    ConstraintsMatrix c;
    c.matrix = kolm::NdimArray<double>::zeros(2, 3 * kN);
    c.matrix(0, 0) = 1.0;
    c.matrix(1, 0) = -1.0;
    c.bound = Row({-1.0, -1.0});
    return c;
}

std::vector<double> Values(const kolm::NdimArray<double>& row) {
    return std::vector<double>(row.data(), row.data() + row.size());
}

std::vector<double> Flat(const std::vector<double> (&raw)[3]) {
    std::vector<double> flat;
    for (const std::vector<double>& axis : raw) {
        flat.insert(flat.end(), axis.begin(), axis.end());
    }
    return flat;
}

void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected,
                double tolerance) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], tolerance) << i;
    }
}

// Iteration count from the data-check line of the last solve.
int IterationsOf(const LogCapture& log) {
    for (const std::string& text : log.Texts(eis::platform::kLogDebug)) {
        const std::string key = "number of iterations taken: ";
        const size_t at = text.find(key);
        if (at != std::string::npos) {
            return std::stoi(text.substr(at + key.size()));
        }
    }
    return -1;
}

const std::vector<double> kRaw[3] = {
    {0.0, 0.1, 0.3, 0.2}, {0.0, 0.5, 0.2, 0.0}, {0.4, 0.4, 0.4, 0.4}};
const std::vector<double> kTarget = {0.01,  0.02,  0.03, 0.04, -0.01, -0.02,
                                     -0.03, -0.04, 0.5,  0.5,  0.5,   0.5};

TEST(OsqpSolver, FirstRunSeedsNothingButLeavesTheShiftedSolution) {
    OsqpSolver solver;
    OsqpProblem problem = Pull(kTarget);
    int32_t status = 0;
    const EISV3FrameProcess process{1, 1, 2, 1, kN};
    const std::vector<double> x =
        Values(solver.OsqpRun(problem, process, 0, RawWindow(kRaw), status, {}));
    EXPECT_EQ(status, 1);
    ExpectNear(x, kTarget, 1e-4);
    // Shifted by one step per axis; the last place repeats the newest value.
    const std::vector<double> shifted = {x[1], x[2], x[3], x[3],  x[5],  x[6],
                                         x[7], x[7], x[9], x[10], x[11], x[11]};
    ExpectNear(std::vector<double>(solver.History(), solver.History() + 12), shifted, 0.0);
    ExpectNear(std::vector<double>(solver.WarmStart(), solver.WarmStart() + 12), shifted, 0.0);
}

// The real objective and constraints of a window of 15 frames held still at a tilted
// rotation: the solution is the raw path itself, and it shifts onto itself. The second run starts
// at it and stops at its first termination check; a cold start takes longer.
TEST(OsqpSolver, NextRunStartsFromTheShiftedSolution) {
    const int32_t n = 15;
    GypArryDataTag window = MakeWindow(n);
    const double still[3] = {0.02, -0.01, 0.005};
    for (int32_t axis = 0; axis < 3; ++axis) {
        window.midRot[axis] = ConstantRow(n, still[axis]);
        window.startRot[axis] = ConstantRow(n, still[axis]);
        window.endRot[axis] = ConstantRow(n, still[axis]);
    }
    AlgoInfo info{};
    for (AxisWeights& w : info.path3D) {
        w = {5.0f, 20.0f, 20.0f, 0.0f, 1.0f};
    }
    info.weightMode = 6.0f;
    const EISV3FrameProcess process{3, 7, 7, 2, n};
    auto problemOf = [&] {
        Optimization objective;
        objective.SetParams(&info);
        Restriction restriction;
        ConstraintsMatrix inequality, equality;
        restriction.InequalityConstraints(inequality, window, n);
        return OsqpProblem::FromDense(objective.BuildSquareMatrix(window, process),
                                      objective.BuildLinearMatrix(window), inequality, equality);
    };
    OsqpSolver solver;
    int32_t status = 0;
    g_switch.log.dataCheck.store(true);
    int iterations[2];
    for (int32_t run = 0; run < 2; ++run) {
        LogCapture log;
        OsqpProblem problem = problemOf();
        const std::vector<double> x =
            Values(solver.OsqpRun(problem, process, run, window, status, {}));
        EXPECT_EQ(status, 1);
        EXPECT_NEAR(x[0], still[0], 1e-4);
        EXPECT_NEAR(x[2 * n - 1], still[1], 1e-4);
        iterations[run] = IterationsOf(log);
    }
    g_switch.log.dataCheck.store(false);
    EXPECT_EQ(iterations[1], 25);
    EXPECT_GT(iterations[0], iterations[1]);
}

// calStep 1: the previous history, moved at horizonNum by the raw step towards the raw value
// (up on X, where the history lies below, down on Y, unchanged on the still Z axis).
TEST(OsqpSolver, InfeasibleWithStepOneContinuesThePreviousPath) {
    OsqpSolver solver;
    int32_t status = 0;
    OsqpProblem problem = Pull(kTarget, Contradiction());
    const EISV3FrameProcess process{1, 1, 2, 1, kN};
    // First run: the history is the raw path itself.
    const std::vector<double> x =
        Values(solver.OsqpRun(problem, process, 0, RawWindow(kRaw), status, {}));
    EXPECT_EQ(status, -3);
    ExpectNear(x, {0.0, 0.1, 0.5, 0.2, 0.0, 0.5, -0.1, 0.0, 0.4, 0.4, 0.4, 0.4}, 1e-15);
    // The continued path is kept; the warm start is the shifted raw path.
    ExpectNear(std::vector<double>(solver.History(), solver.History() + 4), {0.1, 0.5, 0.2, 0.2},
               1e-15);
    ExpectNear(std::vector<double>(solver.WarmStart(), solver.WarmStart() + 4),
               {0.1, 0.3, 0.2, 0.2}, 0.0);
}

// calStep 2 and 3: the previous solution shifted onto the window (its newest value held), not
// the raw path the output would jump back to; the warm start is the shifted raw path.
TEST(OsqpSolver, InfeasibleWithLargerStepsContinuesThePreviousSolution) {
    for (int32_t step : {2, 3}) {
        SCOPED_TRACE(step);
        OsqpSolver solver;
        int32_t status = 0;
        const EISV3FrameProcess process{step, 1, 2, 1, kN};
        OsqpProblem solvable = Pull(kTarget);
        solver.OsqpRun(solvable, process, 0, RawWindow(kRaw), status, {});
        ASSERT_EQ(status, 1);
        const std::vector<double> previous(solver.History(), solver.History() + 3 * kN);
        OsqpProblem problem = Pull(kTarget, Contradiction());
        EXPECT_EQ(Values(solver.OsqpRun(problem, process, 1, RawWindow(kRaw), status, {})),
                  previous);
        EXPECT_EQ(status, -3);
        for (double v : std::vector<double>(solver.WarmStart(), solver.WarmStart() + 12)) {
            EXPECT_TRUE(std::isfinite(v));
        }
        EXPECT_EQ(solver.WarmStart()[0], kRaw[0][step]);
    }
}

// Statuses 3 and 4 (approximately infeasible) leave x at the solver's fill value, the finite
// 2143289344.0: failed solves exactly like an infeasible one (-3), so no 2.1e9 rad path is
// returned or kept. Status 2 (solved inaccurately) keeps its solution.
TEST(OsqpSolver, ApproximatelyInfeasibleStatusesAreFailedSolves) {
    const std::vector<double> fill(3 * kN, OSQP_NAN);
    const std::vector<double> raw = Flat(kRaw);
    for (c_int forced : {OSQP_PRIMAL_INFEASIBLE_INACCURATE, OSQP_DUAL_INFEASIBLE_INACCURATE}) {
        for (int32_t step : {1, 3}) {
            SCOPED_TRACE(std::to_string(forced) + " step " + std::to_string(step));
            const EISV3FrameProcess process{step, 1, 2, 1, kN};
            OsqpSolver solver;
            OsqpSolver infeasible;
            for (OsqpSolver* s : {&solver, &infeasible}) {
                OsqpProblem problem = Pull(kTarget);
                int32_t status = 0;
                s->OsqpRun(problem, process, 0, RawWindow(kRaw), status, {});
            }
            const std::vector<double> previous(solver.History(), solver.History() + 3 * kN);
            const std::vector<double> path =
                Values(solver.PathFromSolve(fill.data(), forced, raw, process, {}, {}));
            EXPECT_EQ(path, Values(infeasible.PathFromSolve(fill.data(), OSQP_PRIMAL_INFEASIBLE,
                                                            raw, process, {}, {})));
            if (step == 3) {
                // The previous solution goes on (nothing to clamp: no margin rows given).
                EXPECT_EQ(path, previous);
            }
            // The history is read again only by the continuation of step 1.
            for (int32_t i = 0; i < 3 * kN; ++i) {
                EXPECT_LT(std::fabs(path[i]), 1.0) << i;
                EXPECT_LT(std::fabs(solver.WarmStart()[i]), 1.0) << i;
                if (step == 1) {
                    EXPECT_LT(std::fabs(solver.History()[i]), 1.0) << i;
                }
            }
        }
    }
    OsqpSolver solver;
    const std::vector<double> path = Values(solver.PathFromSolve(
        kTarget.data(), OSQP_SOLVED_INACCURATE, raw, {1, 0, 2, 1, kN}, {}, {}));
    EXPECT_EQ(path, kTarget);
}

// A badly scaled problem (curvature 1e-9, constraint rows of 1e-6 against 1) that the solver
// leaves at its iteration limit.
OsqpProblem StopsAtTheLimit() {
    const int32_t N = 3 * kN;
    kolm::NdimArray<double> P = kolm::NdimArray<double>::zeros(N, N);
    kolm::NdimArray<double> q = kolm::NdimArray<double>::zeros(1, N);
    ConstraintsMatrix rows;
    rows.matrix = kolm::NdimArray<double>::zeros(2 * N, N);
    rows.bound = kolm::NdimArray<double>::zeros(1, 2 * N);
    for (int32_t i = 0; i < N; ++i) {
        P(i, i) = 1e-9 * (1 + i);
        q(0, i) = -1.0;
        rows.matrix(i, i) = 1e-6;
        rows.bound(0, i) = 1.0;
        rows.matrix(N + i, i) = -1.0;
        if (i + 1 < N) {
            rows.matrix(N + i, i + 1) = 1.0;
        }
    }
    return OsqpProblem::FromDense(P, q, rows, ConstraintsMatrix{});
}

// The iteration limit ends the run like a failure on streams solving every three frames or more
// (the previous solution goes on), while shorter steps keep the iterate as it stands.
TEST(OsqpSolver, IterationLimitFailsTheRunFromStepThree) {
    for (int32_t step : {1, 3}) {
        SCOPED_TRACE(step);
        OsqpSolver solver;
        int32_t status = 0;
        const EISV3FrameProcess process{step, 1, 2, 1, kN};
        OsqpProblem solvable = Pull(kTarget);
        solver.OsqpRun(solvable, process, 0, RawWindow(kRaw), status, {});
        ASSERT_EQ(status, 1);
        const std::vector<double> previous(solver.History(), solver.History() + 3 * kN);
        OsqpProblem slow = StopsAtTheLimit();
        const std::vector<double> x =
            Values(solver.OsqpRun(slow, process, 1, RawWindow(kRaw), status, {}));
        ASSERT_EQ(status, OSQP_MAX_ITER_REACHED);
        if (step >= 3) {
            EXPECT_EQ(x, previous);
        } else {
            EXPECT_NE(x, previous);
            EXPECT_NE(x[kN + 1], previous[kN + 1]);
        }
    }
}

// Refused data (a non-finite cost): the raw path, status and histories untouched.
TEST(OsqpSolver, RefusedSetupGivesTheRawPathAndChangesNothing) {
    OsqpSolver solver;
    int32_t status = 0;
    const EISV3FrameProcess process{1, 1, 2, 1, kN};
    OsqpProblem first = Pull(kTarget);
    solver.OsqpRun(first, process, 0, RawWindow(kRaw), status, {});
    const std::vector<double> history(solver.History(), solver.History() + 12);
    const std::vector<double> warm(solver.WarmStart(), solver.WarmStart() + 12);
    OsqpProblem refused = Pull(kTarget);
    refused.q(0, 3) = std::nan("");
    status = 77;
    LogCapture log;
    const std::vector<double> x =
        Values(solver.OsqpRun(refused, process, 1, RawWindow(kRaw), status, {}));
    EXPECT_EQ(x, Flat(kRaw));
    EXPECT_EQ(status, 77);
    EXPECT_EQ(std::vector<double>(solver.History(), solver.History() + 12), history);
    EXPECT_EQ(std::vector<double>(solver.WarmStart(), solver.WarmStart() + 12), warm);
    EXPECT_EQ(log.Texts(eis::platform::kLogError).size(), 1u);
}

TEST(OsqpSolver, WindowBeyondTheHistoriesIsNotSolved) {
    OsqpSolver solver;
    int32_t status = 5;
    OsqpProblem problem = Pull(kTarget);
    const EISV3FrameProcess process{1, 1, 2, 1, kSolverCapacity / 3 + 1};
    LogCapture log;
    EXPECT_TRUE(solver.OsqpRun(problem, process, 0, RawWindow(kRaw), status, {}).isEmpty());
    EXPECT_EQ(status, 5);
    EXPECT_EQ(solver.History()[0], 0.0);
    EXPECT_EQ(log.Texts(eis::platform::kLogError).size(), 1u);
}

// Solved alike by two fresh solvers, with lookAheadNum 0 and -1.
struct Blend {
    std::vector<double> plain;
    std::vector<double> blended;
};

Blend SolveBoth(PanningFlags panning) {
    OsqpSolver a, b;
    int32_t status = 0;
    OsqpProblem pa = Pull(kTarget), pb = Pull(kTarget);
    Blend r;
    r.plain = Values(a.OsqpRun(pa, {1, 0, 2, 1, kN}, 0, RawWindow(kRaw), status, panning));
    r.blended = Values(b.OsqpRun(pb, {1, -1, 2, 1, kN}, 0, RawWindow(kRaw), status, panning));
    return r;
}

TEST(OsqpSolver, NoBlendWithoutNegativeLookAhead) {
    OsqpSolver solver;
    int32_t status = 0;
    OsqpProblem p1 = Pull(kTarget), p2 = Pull(kTarget);
    OsqpSolver other;
    const std::vector<double> flagged =
        Values(solver.OsqpRun(p1, {1, 0, 2, 1, kN}, 0, RawWindow(kRaw), status, {true, true}));
    const std::vector<double> clear =
        Values(other.OsqpRun(p2, {1, 0, 2, 1, kN}, 0, RawWindow(kRaw), status, {}));
    EXPECT_EQ(flagged, clear);
    ExpectNear(clear, kTarget, 1e-4);
}

TEST(OsqpSolver, NegativeLookAheadBlendsWithTheRawPathInSinglePrecisionWeights) {
    const Blend r = SolveBoth({});
    const std::vector<double> raw = Flat(kRaw);
    const float w[3] = {0.91f, 0.89f, 0.94f};
    for (int32_t i = 0; i < 3 * kN; ++i) {
        const float wi = w[i / kN];
        EXPECT_EQ(r.blended[i], wi * r.plain[i] + (1.0f - wi) * raw[i]) << i;
    }
    // Not the double-precision weights.
    EXPECT_NE(r.blended[1], 0.91 * r.plain[1] + 0.09 * raw[1]);
}

// Flag X keeps the raw step on the newest Y value, flag Y on the newest X value.
TEST(OsqpSolver, PanningFlagsKeepTheRawStepOfTheNewestValue) {
    const std::vector<double> raw = Flat(kRaw);
    const Blend x = SolveBoth({false, true});
    const float stepX = static_cast<float>(raw[3] - raw[2]);
    EXPECT_EQ(x.blended[3], 0.91f * (x.plain[2] + stepX) + (1.0f - 0.91f) * raw[3]);
    EXPECT_EQ(x.blended[7], 0.89f * x.plain[7] + (1.0f - 0.89f) * raw[7]);
    const Blend y = SolveBoth({true, false});
    const float stepY = static_cast<float>(raw[7] - raw[6]);
    EXPECT_EQ(y.blended[7], 0.89f * (y.plain[6] + stepY) + (1.0f - 0.89f) * raw[7]);
    EXPECT_EQ(y.blended[3], 0.91f * y.plain[3] + (1.0f - 0.91f) * raw[3]);
}

}  // namespace
