// Dense vector kernels. Loops run in index order so results are reproducible bit for bit.
#pragma once

#include "qpsolver/include/osqp.h"

namespace eis::qp {

c_float NormInf(const c_float* v, c_int n);
// max_k |s_k * v_k|; s == nullptr means no scaling.
c_float ScaledNormInf(const c_float* s, const c_float* v, c_int n);
c_float Dot(const c_float* a, const c_float* b, c_int n);
void Fill(c_float* v, c_int n, c_float value);
// out_k = s_k * v_k.
void ElementProduct(const c_float* s, const c_float* v, c_float* out, c_int n);

}  // namespace eis::qp
