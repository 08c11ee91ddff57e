/*
 * Sets each row's rho from its class and the global settings.rho, and moves the global value when
 * primal and dual residuals drift apart. AdaptRho relies on residuals already evaluated for the
 * current iterate, and on ClassifyRows having filled rowClass.
 */
#include "qpsolver/src/Rho.h"

#include <cmath>

#include "qpsolver/src/Constants.h"
#include "qpsolver/src/SolverState.h"

namespace eis::qp {
namespace {

// Loose rows keep the smallest rho for ever: their multiplier is always zero.
void FillRhoVectors(OSQPSolverState& s) {
    const c_float rho = s.settings.rho;
    for (c_int i = 0; i < s.m(); ++i) {
        switch (s.rowClass[i]) {
            case kLooseRow:
                s.rhoVec[i] = kRhoMin;
                break;
            case kEqualityRow:
                s.rhoVec[i] = kRhoEqualityFactor * rho;
                break;
            default:
                s.rhoVec[i] = rho;
                break;
        }
        // The same division as in RhoRuns, so a run's constant equals the array's entry.
        s.rhoInvVec[i] = 1.0 / s.rhoVec[i];
    }
}

}  // namespace

c_float ClampRho(c_float rho) {
    // NaN ends at the lower limit.
    const c_float atLeast = rho > kRhoMin ? rho : kRhoMin;
    return atLeast < kRhoMax ? atLeast : kRhoMax;
}

void ClassifyRows(OSQPSolverState& s) {
    for (c_int i = 0; i < s.m(); ++i) {
        // A row open on one side only is not loose; its huge width makes it an inequality below.
        if (s.l[i] < -kInfiniteBound && s.u[i] > kInfiniteBound) {
            s.rowClass[i] = kLooseRow;
        } else if (s.u[i] - s.l[i] < kRhoEqualityWidth) {
            s.rowClass[i] = kEqualityRow;
        } else {
            s.rowClass[i] = kInequalityRow;
        }
    }
    FillRhoVectors(s);
}

c_float EstimateRho(const OSQPSolverState& s) {
    const Residuals& r = s.residuals;
    // Ratios of 0.04 primal and 0.01 dual give sqrt(4), doubling rho. A zero dual ratio gives
    // infinity, which the clamp turns into kRhoMax.
    const c_float primal = r.primScaled / (r.primRefScaled + kDivisionGuard);
    const c_float dual = r.dualScaled / (r.dualRefScaled + kDivisionGuard);
    return ClampRho(s.settings.rho * std::sqrt(primal / dual));
}

bool AdaptRho(OSQPSolverState& s) {
    const c_float estimate = EstimateRho(s);
    s.info.rho_estimate = estimate;
    const c_float rho = s.settings.rho;
    const c_float tolerance = s.settings.adaptive_rho_tolerance;
    // With tolerance 5 and rho 0.1, only estimates above 0.5 or below 0.02 are worth a
    // refactorisation.
    if (!(estimate > tolerance * rho || estimate < rho / tolerance)) {
        return true;
    }
    s.settings.rho = estimate;
    FillRhoVectors(s);
    // The row right-hand side left by the last step contains the old rho.
    s.rowRhsReady = false;
    s.info.rho_updates += 1;
    return s.linsys->UpdateRho(s.rhoVec.data(), s.rhoInvVec.data());
}

}  // namespace eis::qp
