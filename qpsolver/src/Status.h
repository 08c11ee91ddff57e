// Outcome bookkeeping: status text, which outcomes carry a solution, storing the solution.
#pragma once

#include "qpsolver/include/osqp.h"

struct OSQPSolverState;

namespace eis::qp {

void SetStatus(OSQPInfo& info, c_int status);
// Infeasible and non-convex outcomes have no solution.
bool HasSolution(c_int status);
// Zeroes the iterates x, z, y.
void ColdStart(OSQPSolverState& s);
// Writes the unscaled solution, or the fill value plus a normalised certificate (and a cold start,
// so that a following solve does not continue from a diverged iterate).
void StoreSolution(OSQPSolverState& s);

}  // namespace eis::qp
