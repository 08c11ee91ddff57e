// A x and A' t of the scaled constraint matrix for the residuals, the warm start and the
// infeasibility tests: by the reduced back end's row blocks when it is in use (A x the same bit
// for bit as a column-wise product, A' t in another summation order), column-wise otherwise.
#pragma once

#include "qpsolver/include/osqp.h"

struct OSQPSolverState;

namespace eis::qp {

// y = A x (m entries).
void ConstraintProduct(OSQPSolverState& s, const c_float* x, c_float* y);
// y = A' t (n entries).
void ConstraintTransposedProduct(OSQPSolverState& s, const c_float* t, c_float* y);

}  // namespace eis::qp
