/*
 * Turns the residuals stored in the solver state into a verdict: divergence first, then
 * optimality, then primal and dual infeasibility. The first outcome that holds sets the status and
 * ends the test; optimality alone leaves obj_val as it was.
 */
#include "qpsolver/src/Termination.h"

#include "qpsolver/src/Constants.h"
#include "qpsolver/src/SolverState.h"
#include "qpsolver/src/Status.h"

namespace eis::qp {

bool CheckTermination(OSQPSolverState& s, bool approximate) {
    const Residuals& r = s.residuals;
    const OSQPSettings& set = s.settings;
    if (r.prim > OSQP_INFTY || r.dual > OSQP_INFTY) {
        SetStatus(s.info, OSQP_NON_CVX);
        s.info.obj_val = OSQP_NAN;
        return true;
    }
    const c_float factor = approximate ? kApproximateFactor : 1.0;
    const c_float epsAbs = set.eps_abs * factor;
    const c_float epsRel = set.eps_rel * factor;

    // Without constraints the primal side passes untested and no primal certificate is tried.
    bool primalOk = s.m() == 0;
    bool primalInfeasible = false;
    if (!primalOk) {
        primalOk = r.prim < epsAbs + epsRel * r.primRef;
        primalInfeasible = !primalOk && IsPrimalInfeasible(s, set.eps_prim_inf * factor);
    }
    const bool dualOk = r.dual < epsAbs + epsRel * r.dualRef;
    // A certificate is tried only after its residual test has failed, because success rewrites the
    // step in place. Both may be evaluated; the primal outcome is then reported.
    const bool dualInfeasible = !dualOk && IsDualInfeasible(s, set.eps_dual_inf * factor);

    if (primalOk && dualOk) {
        SetStatus(s.info, approximate ? OSQP_SOLVED_INACCURATE : OSQP_SOLVED);
        return true;
    }
    if (primalInfeasible) {
        SetStatus(s.info, approximate ? OSQP_PRIMAL_INFEASIBLE_INACCURATE : OSQP_PRIMAL_INFEASIBLE);
        s.info.obj_val = OSQP_INFTY;
        return true;
    }
    if (dualInfeasible) {
        SetStatus(s.info, approximate ? OSQP_DUAL_INFEASIBLE_INACCURATE : OSQP_DUAL_INFEASIBLE);
        s.info.obj_val = -OSQP_INFTY;
        return true;
    }
    return false;
}

}  // namespace eis::qp
