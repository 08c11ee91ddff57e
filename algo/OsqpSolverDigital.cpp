#include "algo/OsqpSolverDigital.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "algo/OsqpParam.h"
#include "algo/OsqpSolver.h"
#include "common/base/Log.h"
#include "osqp.h"

namespace {

// The translation problems are small but start cold every run.
constexpr c_int kDigitalMaxIter = 30000;

static_assert(kDigitalUnsolved == OSQP_UNSOLVED, "the solver's own unsolved status");

// Releases the solver's workspace (also a partly built one) on every path.
struct SolverWorkspace {
    OSQPWorkspace* work = nullptr;
    ~SolverWorkspace() { osqp_cleanup(work); }
};

// The solver's own status for the failures below the iteration limit; kDigitalUnsolved for the
// approximately infeasible ones and for a non-finite solution under a status of success, so no
// caller takes a positive status for a usable row.
int32_t FailureStatus(c_int solverStatus) {
    return solverStatus < OSQP_MAX_ITER_REACHED ? static_cast<int32_t>(solverStatus)
                                                : kDigitalUnsolved;
}

}  // namespace

kolm::NdimArray<double> OsqpSolverDigital::OsqpRunDig(const kolm::NdimArray<double>& P,
                                                      const kolm::NdimArray<double>& q,
                                                      const ConstraintsMatrix& inequality,
                                                      const ConstraintsMatrix& equality,
                                                      const EISV3FrameProcess& frameProcess,
                                                      int32_t& status) {
    const int32_t n = frameProcess.windowNum;
    if (n <= 0) {
        status = kDigitalUnsolved;
        return kolm::NdimArray<double>();
    }
    OsqpProblem problem = OsqpProblem::FromDense(P, q, inequality, equality);
    osqp_Param param(problem, n, __func__);
    OSQPSettings settings;
    FixedSolveSettings(settings, __func__);
    settings.max_iter = kDigitalMaxIter;
    SolverWorkspace workspace;
    const c_int setup = osqp_setup(&workspace.work, param.Data(), &settings);
    OSQPWorkspace* work = setup == 0 ? workspace.work : nullptr;
    if (work == nullptr) {
        EIS_LOGE("osqp_setup failed, ret[%lld]\n", static_cast<long long>(setup));
        status = kDigitalUnsolved;
        return kolm::NdimArray<double>();
    }
    osqp_solve(work);
    const c_int solverStatus = work->info->status_val;
    status = static_cast<int32_t>(solverStatus);
    if (work->solution == nullptr || work->solution->x == nullptr) {
        puts("NdimArray new fail. ");
        status = FailureStatus(solverStatus);
        return kolm::NdimArray<double>();
    }
    return DigitalRowOfSolve(work->solution->x, n, solverStatus, status);
}

kolm::NdimArray<double> DigitalRowOfSolve(const c_float* x, int32_t n, c_int solverStatus,
                                          int32_t& status) {
    status = static_cast<int32_t>(solverStatus);
    // A failed solve's solution is the solver's not-a-number stand-in (a large finite value in
    // this build), so the status decides before the values are looked at.
    if (IsFailedSolve(solverStatus) ||
        !std::all_of(x, x + n, [](c_float v) { return std::isfinite(v); })) {
        status = FailureStatus(solverStatus);
        return kolm::NdimArray<double>();
    }
    kolm::NdimArray<double> result = kolm::NdimArray<double>::zeros(1, n);
    if (!result.isEmpty()) {
        std::copy(x, x + n, result.data());
    }
    return result;
}
