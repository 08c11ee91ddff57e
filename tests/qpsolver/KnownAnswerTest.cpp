// Small problems whose outcome is known in closed form or from the optimality conditions.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/support/QpProblem.h"

namespace eis::qp::testing {
namespace {

constexpr c_float kInf = OSQP_INFTY;

QpProblem Make(const std::vector<std::vector<c_float>>& P, std::vector<c_float> q,
               const std::vector<std::vector<c_float>>& A, std::vector<c_float> l,
               std::vector<c_float> u) {
    QpProblem p;
    const auto n = static_cast<c_int>(q.size());
    p.P = CscMatrix::FromDense(P, n, /*upperOnly=*/true);
    p.A = CscMatrix::FromDense(A, n, /*upperOnly=*/false);
    p.q = std::move(q);
    p.l = std::move(l);
    p.u = std::move(u);
    return p;
}

struct Case {
    const char* name;
    std::function<QpProblem()> problem;
    std::function<void(OSQPSettings&)> tune;
    c_int status;
    c_int iterations;  // -1: not part of the known answer
    std::vector<c_float> x;
    std::vector<c_float> y;
};

void NoTuning(OSQPSettings&) {}

// min 0.5|x|^2 s.t. x1 + x2 = 1: x = (0.5, 0.5), y = -0.5.
QpProblem Equality() {
    return Make({{1, 0}, {0, 1}}, {0, 0}, {{1, 1}}, {1}, {1});
}

// min 0.5|x|^2 - 3(x1 + x2) s.t. 0 <= x <= 1: both upper bounds active, y = 2.
QpProblem BoxActive() {
    return Make({{1, 0}, {0, 1}}, {-3, -3}, {{1, 0}, {0, 1}}, {0, 0}, {1, 1});
}

// min 0.5|x|^2 - (1, 2)'x s.t. -10 <= x <= 10, plus two loose rows: x = (1, 2), y = 0.
QpProblem BoxInactiveWithLooseRows() {
    return Make({{1, 0}, {0, 1}}, {-1, -2}, {{1, 0}, {0, 1}, {1, 1}, {2, -1}},
                {-10, -10, -kInf, -kInf}, {10, 10, kInf, kInf});
}

// x1 >= 1 and x1 <= 0.
QpProblem PrimalInfeasible() {
    return Make({{1, 0}, {0, 1}}, {0, 0}, {{1, 0}, {1, 0}, {0, 1}}, {1, -kInf, -1}, {kInf, 0, 1});
}

// P = 0, q = (-1, -1), x1 >= 0: unbounded below along (1, 1).
QpProblem DualInfeasible() {
    return Make({{0, 0}, {0, 0}}, {-1, -1}, {{1, 0}}, {0}, {kInf});
}

// m = 0: x = -P^-1 q = (1, -0.5).
QpProblem Unconstrained() {
    return Make({{2, 0}, {0, 4}}, {-2, 2}, {}, {}, {});
}

QpProblem Fixture(const char* file) {
    QpProblem p;
    LoadFixture(file, p);
    return p;
}

QpProblem Camera45() {
    return Fixture("camera45.txt");
}
QpProblem Random10() {
    return Fixture("random10.txt");
}

const Case kCases[] = {
    {"EqualityConstrained", Equality, NoTuning, OSQP_SOLVED, -1, {0.5, 0.5}, {-0.5}},
    {"BoxActive", BoxActive, NoTuning, OSQP_SOLVED, -1, {1, 1}, {2, 2}},
    {"BoxInactiveLooseRows",
     BoxInactiveWithLooseRows,
     NoTuning,
     OSQP_SOLVED,
     -1,
     {1, 2},
     {0, 0, 0, 0}},
    {"Unconstrained", Unconstrained, NoTuning, OSQP_SOLVED, 25, {1, -0.5}, {}},
    {"PrimalInfeasible", PrimalInfeasible, NoTuning, OSQP_PRIMAL_INFEASIBLE, 50, {}, {}},
    {"DualInfeasible", DualInfeasible, NoTuning, OSQP_DUAL_INFEASIBLE, 25, {}, {}},
    {"MaxIter50",
     Camera45,
     [](OSQPSettings& s) { s.max_iter = 50; },
     OSQP_MAX_ITER_REACHED,
     50,
     {},
     {}},
    {"MaxIter10",
     Camera45,
     [](OSQPSettings& s) { s.max_iter = 10; },
     OSQP_MAX_ITER_REACHED,
     10,
     {},
     {}},
    // Stopped between checks: the final test after the loop still finds it solved.
    {"SolvedAfterLastIteration",
     Camera45,
     [](OSQPSettings& s) { s.max_iter = 110; },
     OSQP_SOLVED,
     110,
     {},
     {}},
    // Only the tenfold tolerances hold when max_iter runs out.
    {"SolvedInaccurate",
     Random10,
     [](OSQPSettings& s) { s.max_iter = 140; },
     OSQP_SOLVED_INACCURATE,
     140,
     {},
     {}},
    {"NoTerminationChecks",
     BoxActive,
     [](OSQPSettings& s) {
         s.check_termination = 0;
         s.max_iter = 200;
     },
     OSQP_SOLVED,
     200,
     {1, 1},
     {2, 2}},
    {"ScaledTermination",
     BoxActive,
     [](OSQPSettings& s) { s.scaled_termination = 1; },
     OSQP_SOLVED,
     -1,
     {1, 1},
     {2, 2}},
    {"ScalingOff",
     BoxActive,
     [](OSQPSettings& s) { s.scaling = 0; },
     OSQP_SOLVED,
     -1,
     {1, 1},
     {2, 2}},
};

c_float NormInf(const std::vector<c_float>& v) {
    c_float n = 0.0;
    for (c_float e : v) {
        n = std::fmax(n, std::fabs(e));
    }
    return n;
}

// |Px + q + A'y| in user units, from the returned solution.
c_float DualResidual(QpProblem& p, const c_float* x, const c_float* y) {
    std::vector<c_float> r(p.q);
    const csc& P = *p.P.Csc();
    const csc& A = *p.A.Csc();
    for (c_int j = 0; j < p.n(); ++j) {
        for (c_int k = P.p[j]; k < P.p[j + 1]; ++k) {
            const c_int i = P.i[k];
            r[i] += P.x[k] * x[j];
            if (i != j) {
                r[j] += P.x[k] * x[i];
            }
        }
        for (c_int k = A.p[j]; k < A.p[j + 1]; ++k) {
            r[j] += A.x[k] * y[A.i[k]];
        }
    }
    return NormInf(r);
}

class KnownAnswerTest : public ::testing::TestWithParam<Case> {};

TEST_P(KnownAnswerTest, Outcome) {
    const Case& c = GetParam();
    QpProblem problem = c.problem();
    ASSERT_GT(problem.n(), 0);
    OSQPSettings settings = SmootherSettings();
    c.tune(settings);
    c_int code = -1;
    Workspace work = SetUpWorkspace(problem, settings, code);
    ASSERT_EQ(code, 0);
    ASSERT_EQ(osqp_solve(work.get()), 0);
    const OSQPInfo& info = *work->info;
    EXPECT_EQ(info.status_val, c.status) << info.status;
    if (c.iterations >= 0) {
        EXPECT_EQ(info.iter, c.iterations);
    }
    for (size_t j = 0; j < c.x.size(); ++j) {
        EXPECT_NEAR(work->solution->x[j], c.x[j], 1e-4) << "x[" << j << "]";
    }
    for (size_t i = 0; i < c.y.size(); ++i) {
        EXPECT_NEAR(work->solution->y[i], c.y[i], 1e-4) << "y[" << i << "]";
    }
    if (c.status == OSQP_SOLVED_INACCURATE) {
        // The requested tolerance was missed: at least the absolute part of it.
        EXPECT_GT(std::fmax(info.pri_res, info.dua_res), settings.eps_abs);
    }
    if (c.status == OSQP_MAX_ITER_REACHED) {
        // The last iterate comes back: its residual is the one the solver measured.
        const c_float r = DualResidual(problem, work->solution->x, work->solution->y);
        EXPECT_NEAR(r, info.dua_res, 1e-9 * info.dua_res);
        EXPECT_GT(info.dua_res, settings.eps_abs);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, KnownAnswerTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KnownAnswer, UnconstrainedRhoEstimateIsTheMinimum) {
    QpProblem problem = Unconstrained();
    c_int code = -1;
    Workspace work = SetUpWorkspace(problem, SmootherSettings(), code);
    ASSERT_EQ(code, 0);
    ASSERT_EQ(osqp_solve(work.get()), 0);
    EXPECT_EQ(work->info->rho_estimate, 1e-6);
}

TEST(KnownAnswer, PrimalInfeasibleCertificate) {
    QpProblem problem = PrimalInfeasible();
    c_int code = -1;
    Workspace work = SetUpWorkspace(problem, SmootherSettings(), code);
    ASSERT_EQ(code, 0);
    ASSERT_EQ(osqp_solve(work.get()), 0);
    ASSERT_EQ(work->info->status_val, OSQP_PRIMAL_INFEASIBLE);
    EXPECT_EQ(work->info->obj_val, OSQP_INFTY);
    EXPECT_EQ(work->solution->x[0], 2143289344.0);
    EXPECT_EQ(work->solution->y[2], 2143289344.0);
    // dy separates: A'dy = 0 and u'dy+ + l'dy- < 0, with unit infinity norm.
    const c_float* dy = work->delta_y;
    EXPECT_DOUBLE_EQ(std::fmax(std::fabs(dy[0]), std::fmax(std::fabs(dy[1]), std::fabs(dy[2]))),
                     1.0);
    EXPECT_NEAR(dy[0] + dy[1], 0.0, 1e-4);
    EXPECT_NEAR(dy[2], 0.0, 1e-4);
    EXPECT_LT(1.0 * std::fmin(dy[0], 0.0) + 0.0 * std::fmax(dy[1], 0.0), 0.0);
}

TEST(KnownAnswer, DualInfeasibleCertificate) {
    QpProblem problem = DualInfeasible();
    c_int code = -1;
    Workspace work = SetUpWorkspace(problem, SmootherSettings(), code);
    ASSERT_EQ(code, 0);
    ASSERT_EQ(osqp_solve(work.get()), 0);
    ASSERT_EQ(work->info->status_val, OSQP_DUAL_INFEASIBLE);
    EXPECT_EQ(work->info->obj_val, -OSQP_INFTY);
    // dx is a descent direction that stays feasible: q'dx < 0 and dx1 >= 0.
    const c_float* dx = work->delta_x;
    EXPECT_DOUBLE_EQ(std::fmax(std::fabs(dx[0]), std::fabs(dx[1])), 1.0);
    EXPECT_LT(-dx[0] - dx[1], 0.0);
    EXPECT_GE(dx[0], -1e-4);
    // The iterates were reset, so the next solve starts from zero and ends the same way.
    ASSERT_EQ(osqp_solve(work.get()), 0);
    EXPECT_EQ(work->info->status_val, OSQP_DUAL_INFEASIBLE);
    EXPECT_EQ(work->info->iter, 25);
}

// A solve started from the exact solution stops at the first termination check.
TEST(KnownAnswer, WarmStartFromSolutionStopsAtFirstCheck) {
    QpProblem problem = BoxActive();
    c_int code = -1;
    Workspace work = SetUpWorkspace(problem, SmootherSettings(), code);
    ASSERT_EQ(code, 0);
    const c_float x[] = {1, 1};
    const c_float y[] = {2, 2};
    ASSERT_EQ(osqp_warm_start(work.get(), x, y), 0);
    ASSERT_EQ(osqp_solve(work.get()), 0);
    EXPECT_EQ(work->info->status_val, OSQP_SOLVED);
    EXPECT_EQ(work->info->iter, 25);
    EXPECT_EQ(work->info->rho_updates, 0);
}

// Without warm_start every solve begins from zero and repeats the cold result.
TEST(KnownAnswer, ColdSolvesRepeat) {
    QpProblem problem = Camera45();
    OSQPSettings settings = SmootherSettings();
    settings.warm_start = 0;
    settings.adaptive_rho = 0;
    c_int code = -1;
    Workspace work = SetUpWorkspace(problem, settings, code);
    ASSERT_EQ(code, 0);
    ASSERT_EQ(osqp_solve(work.get()), 0);
    const c_int first = work->info->iter;
    const c_float x0 = work->solution->x[0];
    ASSERT_EQ(osqp_solve(work.get()), 0);
    EXPECT_EQ(work->info->iter, first);
    EXPECT_EQ(work->solution->x[0], x0);
    EXPECT_GT(first, 25);
}

}  // namespace
}  // namespace eis::qp::testing
