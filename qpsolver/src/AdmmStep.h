// One relaxed ADMM iteration on the scaled problem.
#pragma once

struct OSQPSolverState;

namespace eis::qp {

// Moves (x, z, y) one step, in place. With publish, s.x is current afterwards and the steps
// delta x and delta y are written: a step before residuals are computed, or the last one, must
// publish. Without, a back end that holds x in its own order (the reduced one) leaves s.x as it
// was; the steps are read only by the infeasibility tests after a termination check.
void AdmmStep(OSQPSolverState& s, bool publish);

}  // namespace eis::qp
