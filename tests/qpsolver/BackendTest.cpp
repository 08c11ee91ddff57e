// The reduced back end follows the KKT back end iterate for iterate: same outcome, iteration
// count and rho updates, and the same x and y up to rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "qpsolver/src/Backend.h"
#include "qpsolver/src/Quad.h"
#include "tests/qpsolver/QuadsOff.h"
#include "tests/support/PathProblem.h"

namespace eis::qp::testing {
namespace {

struct BackendCase {
    const char* name;
    std::function<QpProblem()> problem;
    c_int maxIter;
};

QpProblem Fixture(const char* file) {
    QpProblem p;
    LoadFixture(file, p);
    return p;
}

// The first pinned row asks for a value outside that variable's box.
QpProblem InfeasiblePath() {
    QpProblem p = PathSmoothingProblem(15);
    const size_t pinned = p.l.size() - 6;
    p.l[pinned] += 1.0;
    p.u[pinned] += 1.0;
    return p;
}

const BackendCase kCases[] = {
    {"Camera45", [] { return Fixture("camera45.txt"); }, 3000},
    {"Camera45After50Iterations", [] { return Fixture("camera45.txt"); }, 50},
    {"Path15", [] { return PathSmoothingProblem(15); }, 3000},
    {"Path60", [] { return PathSmoothingProblem(60); }, 3000},
    {"Path15After110Iterations", [] { return PathSmoothingProblem(15); }, 110},
    {"PathPrimalInfeasible", InfeasiblePath, 3000},
};

Workspace SetUpWith(QpProblem& problem, const OSQPSettings& settings, Backend backend) {
    OSQPWorkspace* work = nullptr;
    EXPECT_EQ(SetupWithBackend(&work, problem.Data(), &settings, backend), 0);
    return Workspace(work);
}

void ExpectClose(const c_float* a, const c_float* b, c_int count, const char* what) {
    for (c_int k = 0; k < count; ++k) {
        EXPECT_NEAR(a[k], b[k], 1e-9 * (1.0 + std::fabs(b[k]))) << what << "[" << k << "]";
    }
}

class BackendTest : public ::testing::TestWithParam<BackendCase> {};

TEST_P(BackendTest, SameIteratesAsKkt) {
    QpProblem problem = GetParam().problem();
    ASSERT_GT(problem.n(), 0);
    OSQPSettings settings = SmootherSettings();
    settings.max_iter = GetParam().maxIter;
    Workspace kkt = SetUpWith(problem, settings, Backend::kKkt);
    Workspace reduced = SetUpWith(problem, settings, Backend::kReduced);
    ASSERT_TRUE(kkt && reduced);
    EXPECT_EQ(BackendOf(kkt.get()), Backend::kKkt);
    EXPECT_EQ(BackendOf(reduced.get()), Backend::kReduced);
    ASSERT_EQ(osqp_solve(kkt.get()), 0);
    ASSERT_EQ(osqp_solve(reduced.get()), 0);

    const OSQPInfo& a = *reduced->info;
    const OSQPInfo& b = *kkt->info;
    EXPECT_EQ(a.status_val, b.status_val);
    EXPECT_EQ(a.iter, b.iter);
    EXPECT_EQ(a.rho_updates, b.rho_updates);
    EXPECT_NEAR(reduced->settings->rho, kkt->settings->rho, 1e-9 * kkt->settings->rho);
    ExpectClose(reduced->solution->x, kkt->solution->x, problem.n(), "x");
    ExpectClose(reduced->solution->y, kkt->solution->y, problem.m(), "y");
    if (b.status_val == OSQP_PRIMAL_INFEASIBLE) {
        ExpectClose(reduced->delta_y, kkt->delta_y, problem.m(), "certificate");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BackendTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Seeded variations of the path problem (window length, cost, widened bounds): the two back ends
// agree on every outcome and iteration count.
TEST(Backend, SeededPathVariationsAgree) {
    std::mt19937 rng(/*seed=*/7);
    std::uniform_real_distribution<c_float> unit(0.0, 1.0);
    for (int trial = 0; trial < 20; ++trial) {
        QpProblem problem = PathSmoothingProblem(5 + static_cast<c_int>(rng() % 40));
        for (c_float& v : problem.q) {
            v += 2.0 * (unit(rng) - 0.5);
        }
        for (size_t i = 0; i < problem.l.size(); ++i) {
            if (problem.u[i] - problem.l[i] > 1e-9) {  // keep the pinned rows equalities
                problem.l[i] -= 0.02 * unit(rng);
                problem.u[i] += 0.01 * unit(rng);
            }
        }
        const OSQPSettings settings = SmootherSettings();
        Workspace kkt = SetUpWith(problem, settings, Backend::kKkt);
        Workspace reduced = SetUpWith(problem, settings, Backend::kReduced);
        ASSERT_TRUE(kkt && reduced);
        ASSERT_EQ(osqp_solve(kkt.get()), 0);
        ASSERT_EQ(osqp_solve(reduced.get()), 0);
        EXPECT_EQ(reduced->info->status_val, kkt->info->status_val) << "trial " << trial;
        EXPECT_EQ(reduced->info->iter, kkt->info->iter) << "trial " << trial;
        ExpectClose(reduced->solution->x, kkt->solution->x, problem.n(), "x");
    }
}

// A box on the variables (every row of A one entry): n variables coupled in a band by P, m rows
// on variables spread over the columns, two rows sharing a variable when m > n.
QpProblem BoxProblem(c_int n, c_int m) {
    std::vector<std::vector<c_float>> p(n, std::vector<c_float>(n, 0.0));
    for (c_int j = 0; j < n; ++j) {
        p[j][j] = 4.0;
        if (j + 1 < n) {
            p[j][j + 1] = p[j + 1][j] = -1.0;
        }
    }
    std::vector<std::vector<c_float>> a(m, std::vector<c_float>(n, 0.0));
    for (c_int r = 0; r < m; ++r) {
        a[r][(3 * r) % n] = 1.0 + 0.1 * static_cast<c_float>(r);
    }
    QpProblem problem;
    problem.P = CscMatrix::FromDense(p, n, /*upperOnly=*/true);
    problem.A = CscMatrix::FromDense(a, n, /*upperOnly=*/false);
    for (c_int j = 0; j < n; ++j) {
        problem.q.push_back(3.0 * std::sin(1.0 + static_cast<c_float>(j)));
    }
    problem.l.assign(static_cast<size_t>(m), -0.2);
    problem.u.assign(static_cast<size_t>(m), 0.3);
    return problem;
}

// The row pass of one-entry rows takes them four at a time, then two, then one: each remainder
// of m modulo 4, with distinct and with shared variables, gives the two-row kernels' iterates bit
// for bit.
TEST(Backend, BoxRowsFourAtATimeAsTwoAtATime) {
    if (!QuadsEnabled()) {
        GTEST_SKIP() << "the processor has no four-double kernels";
    }
    const OSQPSettings settings = SmootherSettings();
    for (const c_int m : {8, 9, 10, 11, 13, 14}) {
        QpProblem problem = BoxProblem(/*n=*/11, m);
        Workspace quads = SetUpWith(problem, settings, Backend::kReduced);
        Workspace pairs;
        {
            const QuadsOff twoRows;
            pairs = SetUpWith(problem, settings, Backend::kReduced);
        }
        ASSERT_TRUE(quads && pairs);
        ASSERT_EQ(BackendOf(quads.get()), Backend::kReduced);
        ASSERT_EQ(osqp_solve(quads.get()), 0);
        ASSERT_EQ(osqp_solve(pairs.get()), 0);
        EXPECT_EQ(quads->info->status_val, OSQP_SOLVED) << m << " rows";
        EXPECT_EQ(quads->info->iter, pairs->info->iter) << m << " rows";
        for (c_int j = 0; j < problem.n(); ++j) {
            EXPECT_EQ(quads->solution->x[j], pairs->solution->x[j]) << m << " rows, x" << j;
        }
        for (c_int i = 0; i < m; ++i) {
            EXPECT_EQ(quads->solution->y[i], pairs->solution->y[i]) << m << " rows, y" << i;
        }
    }
}

TEST(Backend, AutomaticChoiceFollowsRowLength) {
    const OSQPSettings settings = SmootherSettings();
    QpProblem shortRows = PathSmoothingProblem(15);
    Workspace a = SetUpWith(shortRows, settings, Backend::kAutomatic);
    ASSERT_TRUE(a);
    EXPECT_EQ(BackendOf(a.get()), Backend::kReduced);
    // random10 has rows of up to ten entries: the reduced matrix would fill in.
    QpProblem longRows = Fixture("random10.txt");
    Workspace b = SetUpWith(longRows, settings, Backend::kReduced);
    ASSERT_TRUE(b);
    EXPECT_EQ(BackendOf(b.get()), Backend::kKkt);
}

// The convexity test of the reduced system agrees with the KKT pivot count.
TEST(Backend, NonConvexRefusedByBoth) {
    QpProblem problem = PathSmoothingProblem(15);
    // Negative curvature along variable 5 (not pinned by an equality row); a small rho keeps
    // the constraint rows from hiding it.
    for (c_int k = problem.P.p[5]; k < problem.P.p[6]; ++k) {
        if (problem.P.i[k] == 5) {
            problem.P.x[k] = -1e3;
        }
    }
    OSQPSettings settings = SmootherSettings();
    settings.rho = 1e-6;
    for (Backend backend : {Backend::kKkt, Backend::kReduced}) {
        OSQPWorkspace* work = nullptr;
        EXPECT_EQ(SetupWithBackend(&work, problem.Data(), &settings, backend), OSQP_NONCVX_ERROR);
        osqp_cleanup(work);
    }
}

}  // namespace
}  // namespace eis::qp::testing
