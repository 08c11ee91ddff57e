// One relaxed ADMM iteration on the scaled problem.
#pragma once

struct OSQPSolverState;

namespace eis::qp {

// Moves (x, z, y) one step; the previous x stays in xPrev and the step delta x is kept. z and y
// are updated in place; the step delta y is kept only with keepDeltaY (the infeasibility tests
// read it after a termination check, nothing else does).
void AdmmStep(OSQPSolverState& s, bool keepDeltaY);

}  // namespace eis::qp
