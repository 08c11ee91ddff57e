// Sparse kernels on compressed columns. A cost matrix is stored as its upper triangle and stands
// for the full symmetric matrix. Products accumulate column by column in storage order.
#pragma once

#include "qpsolver/include/osqp.h"

namespace eis::qp {

// y = A x.
void MatVec(const csc& A, const c_float* x, c_float* y);
// y = A' x.
void MatTransVec(const csc& A, const c_float* x, c_float* y);
// y = P x for the symmetric P whose upper triangle is stored.
void SymUpperMatVec(const csc& P, const c_float* x, c_float* y);
// 0.5 x' P x for the symmetric P whose upper triangle is stored.
c_float SymUpperQuadForm(const csc& P, const c_float* x);

// Infinity norms of the columns of the symmetric P (an upper entry counts for both columns).
void SymUpperColNorms(const csc& P, c_float* norms);
// Infinity norms of the columns and of the rows of A, in one pass.
void ColAndRowNorms(const csc& A, c_float* colNorms, c_float* rowNorms);
// A <- diag(row) A diag(col), each entry as (a * row_i) * col_j.
void ScaleRowsCols(csc& A, const c_float* row, const c_float* col);
void ScaleValues(csc& A, c_float factor);

}  // namespace eis::qp
