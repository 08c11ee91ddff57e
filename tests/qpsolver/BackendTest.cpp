// The reduced back end follows the KKT back end iterate for iterate: same outcome, iteration
// count and rho updates, and the same x and y up to rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "qpsolver/src/Backend.h"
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
