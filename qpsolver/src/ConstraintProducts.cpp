/*
 * Routes products with the scaled constraint matrix by comparing s.linsys with the address of
 * s.reduced: the reduced back end multiplies through its row blocks, otherwise the columns of s.A
 * are used.
 */
#include "qpsolver/src/ConstraintProducts.h"

#include "qpsolver/src/CscOps.h"
#include "qpsolver/src/SolverState.h"

namespace eis::qp {

void ConstraintProduct(OSQPSolverState& s, const c_float* x, c_float* y) {
    if (s.linsys == &s.reduced) {
        s.reduced.Blocks().Multiply(x, y, RowBlocks::Order::kMatrix);
    } else {
        MatVec(s.A, x, y);
    }
}

void ConstraintTransposedProduct(OSQPSolverState& s, const c_float* t, c_float* y) {
    if (s.linsys == &s.reduced) {
        s.reduced.Blocks().MultiplyTransposed(t, y, RowBlocks::Order::kMatrix);
    } else {
        MatTransVec(s.A, t, y);
    }
}

}  // namespace eis::qp
