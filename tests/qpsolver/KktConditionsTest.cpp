// The returned (x, y) of a path-smoothing-shaped problem satisfies the optimality conditions to
// the requested tolerances: primal feasibility, stationarity, and multipliers only on active
// bounds with the right sign.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/PathProblem.h"

namespace eis::qp::testing {
namespace {

c_float NormInf(const std::vector<c_float>& v) {
    c_float n = 0.0;
    for (c_float e : v) {
        n = std::fmax(n, std::fabs(e));
    }
    return n;
}

class KktConditionsTest : public ::testing::TestWithParam<c_int> {};

TEST_P(KktConditionsTest, SolutionIsOptimal) {
    QpProblem problem = PathSmoothingProblem(GetParam());
    const OSQPSettings settings = SmootherSettings();
    c_int code = -1;
    Workspace work = SetUpWorkspace(problem, settings, code);
    ASSERT_EQ(code, 0);
    ASSERT_EQ(osqp_solve(work.get()), 0);
    ASSERT_EQ(work->info->status_val, OSQP_SOLVED);
    const c_float* x = work->solution->x;
    const c_float* y = work->solution->y;
    const c_int n = problem.n();
    const c_int m = problem.m();
    const csc& P = *problem.P.Csc();
    const csc& A = *problem.A.Csc();

    std::vector<c_float> Ax(m, 0.0), Px(n, 0.0), Aty(n, 0.0), stationarity(n, 0.0);
    for (c_int j = 0; j < n; ++j) {
        for (c_int k = P.p[j]; k < P.p[j + 1]; ++k) {
            Px[P.i[k]] += P.x[k] * x[j];
            if (P.i[k] != j) {
                Px[j] += P.x[k] * x[P.i[k]];
            }
        }
        for (c_int k = A.p[j]; k < A.p[j + 1]; ++k) {
            Ax[A.i[k]] += A.x[k] * x[j];
            Aty[j] += A.x[k] * y[A.i[k]];
        }
    }
    for (c_int j = 0; j < n; ++j) {
        stationarity[j] = Px[j] + problem.q[j] + Aty[j];
    }
    const c_float slack = 1.0 + 2.0 * settings.eps_rel;  // z versus Ax in the relative term
    const c_float epsPrimal = (settings.eps_abs + settings.eps_rel * NormInf(Ax)) * slack;
    const c_float epsDual =
        settings.eps_abs +
        settings.eps_rel * std::fmax(NormInf(Px), std::fmax(NormInf(problem.q), NormInf(Aty)));
    EXPECT_LT(NormInf(stationarity), epsDual * (1.0 + 1e-9));

    c_int activeRows = 0;
    for (c_int i = 0; i < m; ++i) {
        EXPECT_GT(Ax[i], problem.l[i] - epsPrimal) << "row " << i;
        EXPECT_LT(Ax[i], problem.u[i] + epsPrimal) << "row " << i;
        // A multiplier pushes only against the bound it sits on. Multipliers below the dual
        // tolerance are rounding residue of the projection and count as zero.
        if (y[i] > epsDual) {
            EXPECT_LT(problem.u[i] - Ax[i], epsPrimal) << "row " << i << " y " << y[i];
        } else if (y[i] < -epsDual) {
            EXPECT_LT(Ax[i] - problem.l[i], epsPrimal) << "row " << i << " y " << y[i];
        } else {
            EXPECT_LT(std::fabs(y[i]), 1e-12) << "row " << i;
        }
        activeRows += std::fabs(y[i]) > epsDual ? 1 : 0;
    }
    // The problem is only interesting if some inequality rows bind (beyond the 6 pinned rows).
    EXPECT_GT(activeRows, 6);
}

INSTANTIATE_TEST_SUITE_P(Frames, KktConditionsTest, ::testing::Values(15, 60),
                         [](const auto& info) { return "N" + std::to_string(info.param); });

}  // namespace
}  // namespace eis::qp::testing
