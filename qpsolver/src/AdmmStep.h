// One relaxed ADMM iteration on the scaled problem.
#pragma once

struct OSQPSolverState;

namespace eis::qp {

// Moves (x, z, y) one step; the previous x and z stay in xPrev and zPrev, and the steps delta x,
// delta y are kept for the infeasibility tests.
void AdmmStep(OSQPSolverState& s);

}  // namespace eis::qp
