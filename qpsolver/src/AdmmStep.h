// One relaxed ADMM iteration on the scaled problem.
#pragma once

struct OSQPSolverState;

namespace eis::qp {

// Moves (x, z, y) one step, in place. The steps delta x and delta y are kept only with keepDeltas:
// the infeasibility tests read them after a termination check, nothing else does.
void AdmmStep(OSQPSolverState& s, bool keepDeltas);

}  // namespace eis::qp
