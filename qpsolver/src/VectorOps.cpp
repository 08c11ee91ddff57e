/*
 * Single-pass loops over n entries; with n = 0 the norms and the dot product return 0 and the
 * other functions write nothing.
 */
#include "qpsolver/src/VectorOps.h"

#include <cmath>

namespace eis::qp {

// A NaN never compares greater, so it is skipped: {NaN, -2} gives 2.
c_float NormInf(const c_float* v, c_int n) {
    c_float norm = 0.0;
    for (c_int k = 0; k < n; ++k) {
        const c_float a = std::fabs(v[k]);
        if (a > norm) {
            norm = a;
        }
    }
    return norm;
}

c_float ScaledNormInf(const c_float* s, const c_float* v, c_int n) {
    if (s == nullptr) {
        return NormInf(v, n);
    }
    c_float norm = 0.0;
    for (c_int k = 0; k < n; ++k) {
        const c_float a = std::fabs(s[k] * v[k]);
        if (a > norm) {
            norm = a;
        }
    }
    return norm;
}

c_float Dot(const c_float* a, const c_float* b, c_int n) {
    c_float sum = 0.0;
    for (c_int k = 0; k < n; ++k) {
        sum += a[k] * b[k];
    }
    return sum;
}

void Fill(c_float* v, c_int n, c_float value) {
    for (c_int k = 0; k < n; ++k) {
        v[k] = value;
    }
}

// The output may be the same array as s or v, since each entry is read before it is written.
void ElementProduct(const c_float* s, const c_float* v, c_float* out, c_int n) {
    for (c_int k = 0; k < n; ++k) {
        out[k] = s[k] * v[k];
    }
}

}  // namespace eis::qp
