// osqp_solve: the ADMM loop with periodic termination checks and rho adaptation.
#include "qpsolver/include/osqp.h"
#include "qpsolver/src/AdmmStep.h"
#include "qpsolver/src/CscOps.h"
#include "qpsolver/src/ResidualUpdate.h"
#include "qpsolver/src/Rho.h"
#include "qpsolver/src/SolverState.h"
#include "qpsolver/src/Status.h"
#include "qpsolver/src/Termination.h"
#include "qpsolver/src/VectorOps.h"

namespace eis::qp {
namespace {

bool IsMultiple(c_int k, c_int interval) {
    return interval > 0 && k % interval == 0;
}

c_float Objective(const OSQPSolverState& s) {
    const c_float scaled = SymUpperQuadForm(s.P, s.x) + Dot(s.q.data(), s.x, s.n());
    return s.scaling.cinv * scaled;
}

enum class LoopEnd { kFinished, kRefactorFailed };

// Runs iterations until a termination check stops it or max_iter is spent. lastIter receives the
// last iteration run.
LoopEnd RunIterations(OSQPSolverState& s, c_int& lastIter) {
    const OSQPSettings& set = s.settings;
    const c_int rhoInterval = set.adaptive_rho != 0 ? set.adaptive_rho_interval : 0;
    for (c_int k = 1; k <= set.max_iter; ++k) {
        lastIter = k;
        const bool checked = IsMultiple(k, set.check_termination);
        const bool adapts = IsMultiple(k, rhoInterval);
        // Residuals read x, the infeasibility tests after a check the steps, and the solution
        // is taken after the last iteration.
        AdmmStep(s, checked || adapts || k == set.max_iter);
        if (checked) {
            UpdateResiduals(s, k);
            if (CheckTermination(s, false)) {
                return LoopEnd::kFinished;
            }
        }
        if (adapts) {
            if (!checked) {
                UpdateResiduals(s, k);
            }
            if (!AdaptRho(s)) {
                return LoopEnd::kRefactorFailed;
            }
        }
    }
    return LoopEnd::kFinished;
}

void Conclude(OSQPSolverState& s, c_int lastIter) {
    if (!IsMultiple(lastIter, s.settings.check_termination)) {
        UpdateResiduals(s, lastIter);
        CheckTermination(s, false);
    }
    if (HasSolution(s.info.status_val)) {
        s.info.obj_val = Objective(s);
    }
    if (s.info.status_val == OSQP_UNSOLVED && !CheckTermination(s, true)) {
        SetStatus(s.info, OSQP_MAX_ITER_REACHED);
    }
    s.info.rho_estimate = EstimateRho(s);
    StoreSolution(s);
}

}  // namespace
}  // namespace eis::qp

extern "C" c_int osqp_solve(OSQPWorkspace* work) {
    using namespace eis::qp;
    if (work == nullptr || work->state == nullptr || work->state->linsys == nullptr) {
        return OSQP_WORKSPACE_NOT_INIT_ERROR;
    }
    OSQPSolverState& s = *work->state;
    if (s.settings.warm_start == 0) {
        ColdStart(s);
    }
    SetStatus(s.info, OSQP_UNSOLVED);
    s.rowRhsReady = false;  // warm starts and cold starts change z and y between solves
    c_int lastIter = 0;
    if (RunIterations(s, lastIter) == LoopEnd::kRefactorFailed) {
        return 1;
    }
    Conclude(s, lastIter);
    return 0;
}
