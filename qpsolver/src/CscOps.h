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

// P <- diag(d) (pre P) diag(d) for the symmetric P whose upper triangle is stored, each entry as
// ((a * pre) * d_i) * d_j; norms receives the infinity norms of the result's columns (an upper
// entry counts for both of its columns).
void ScaleSymUpper(csc& P, c_float pre, const c_float* d, c_float* norms);
// A <- diag(row) A diag(col), each entry as (a * row_i) * col_j; colNorms and rowNorms receive the
// infinity norms of the result's columns and rows.
void ScaleRowsCols(csc& A, const c_float* row, const c_float* col, c_float* colNorms,
                   c_float* rowNorms);
void ScaleValues(csc& A, c_float factor);

}  // namespace eis::qp
