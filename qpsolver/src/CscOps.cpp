#include "qpsolver/src/CscOps.h"

#include <cmath>

#include "qpsolver/src/VectorOps.h"

namespace eis::qp {
namespace {

c_float Larger(c_float a, c_float b) {
    return a > b ? a : b;
}

}  // namespace

void MatVec(const csc& A, const c_float* x, c_float* y) {
    Fill(y, A.m, 0.0);
    const c_int* Ap = A.p;
    const c_int* Ai = A.i;
    const c_float* Ax = A.x;
    for (c_int j = 0; j < A.n; ++j) {
        const c_float xj = x[j];
        for (c_int p = Ap[j]; p < Ap[j + 1]; ++p) {
            y[Ai[p]] += Ax[p] * xj;
        }
    }
}

// Each column summed from zero in storage order; four columns at a time, each with its own sum:
// four independent chains of additions instead of one, the same result as one column after the
// other.
void MatTransVec(const csc& A, const c_float* x, c_float* y) {
    auto finish = [&](c_float sum, c_int begin, c_int end) {
        for (c_int p = begin; p < end; ++p) {
            sum += A.x[p] * x[A.i[p]];
        }
        return sum;
    };
    c_int j = 0;
    for (; j + 4 <= A.n; j += 4) {
        const c_int b0 = A.p[j];
        const c_int b1 = A.p[j + 1];
        const c_int b2 = A.p[j + 2];
        const c_int b3 = A.p[j + 3];
        const c_int e3 = A.p[j + 4];
        c_int common = b1 - b0;
        common = b2 - b1 < common ? b2 - b1 : common;
        common = b3 - b2 < common ? b3 - b2 : common;
        common = e3 - b3 < common ? e3 - b3 : common;
        c_float s0 = 0.0;
        c_float s1 = 0.0;
        c_float s2 = 0.0;
        c_float s3 = 0.0;
        for (c_int k = 0; k < common; ++k) {
            s0 += A.x[b0 + k] * x[A.i[b0 + k]];
            s1 += A.x[b1 + k] * x[A.i[b1 + k]];
            s2 += A.x[b2 + k] * x[A.i[b2 + k]];
            s3 += A.x[b3 + k] * x[A.i[b3 + k]];
        }
        y[j] = finish(s0, b0 + common, b1);
        y[j + 1] = finish(s1, b1 + common, b2);
        y[j + 2] = finish(s2, b2 + common, b3);
        y[j + 3] = finish(s3, b3 + common, e3);
    }
    for (; j < A.n; ++j) {
        y[j] = finish(0.0, A.p[j], A.p[j + 1]);
    }
}

// One pass over the columns: column j's entries (rows i <= j) give y_j its terms of the upper
// triangle, gathered in a local sum, and, transposed, the earlier rows i < j theirs of the lower
// triangle, added to those rows (which were written when their own column came, and which only
// later columns add to).
void SymUpperMatVec(const csc& P, const c_float* x, c_float* y) {
    for (c_int j = 0; j < P.n; ++j) {
        const c_float xj = x[j];
        c_float sum = 0.0;
        for (c_int p = P.p[j]; p < P.p[j + 1]; ++p) {
            const c_int i = P.i[p];
            sum += P.x[p] * x[i];
            if (i != j) {
                y[i] += P.x[p] * xj;
            }
        }
        y[j] = sum;
    }
}

c_float SymUpperQuadForm(const csc& P, const c_float* x) {
    c_float sum = 0.0;
    for (c_int j = 0; j < P.n; ++j) {
        for (c_int p = P.p[j]; p < P.p[j + 1]; ++p) {
            const c_int i = P.i[p];
            if (i == j) {
                sum += 0.5 * P.x[p] * x[i] * x[i];
            } else {
                sum += P.x[p] * x[i] * x[j];
            }
        }
    }
    return sum;
}

// Column j holds rows i <= j only, so norms[j] first gets its own column's maximum, when column j
// comes, and later columns only raise it: no clearing pass, and no read of norms[j] right after
// writing it.
void ScaleSymUpper(csc& P, c_float pre, const c_float* d, c_float* norms) {
    // Local pointers: stores through P.x could otherwise alias P itself.
    const c_int* __restrict Pp = P.p;
    const c_int* __restrict Pi = P.i;
    c_float* __restrict Px = P.x;
    const c_int n = P.n;
    for (c_int j = 0; j < n; ++j) {
        const c_float dj = d[j];
        c_float col = 0.0;
        for (c_int p = Pp[j]; p < Pp[j + 1]; ++p) {
            const c_int i = Pi[p];
            const c_float v = ((Px[p] * pre) * d[i]) * dj;
            Px[p] = v;
            const c_float a = std::fabs(v);
            col = Larger(a, col);
            if (i != j) {
                norms[i] = Larger(a, norms[i]);
            }
        }
        norms[j] = col;
    }
}

void ScaleRowsCols(csc& A, const c_float* row, const c_float* col, c_float* colNorms,
                   c_float* rowNorms) {
    Fill(rowNorms, A.m, 0.0);
    const c_int* __restrict Ap = A.p;
    const c_int* __restrict Ai = A.i;
    c_float* __restrict Ax = A.x;
    const c_int n = A.n;
    for (c_int j = 0; j < n; ++j) {
        const c_float cj = col[j];
        c_float norm = 0.0;
        for (c_int p = Ap[j]; p < Ap[j + 1]; ++p) {
            const c_int i = Ai[p];
            const c_float v = (Ax[p] * row[i]) * cj;
            Ax[p] = v;
            const c_float a = std::fabs(v);
            norm = Larger(a, norm);
            rowNorms[i] = Larger(a, rowNorms[i]);
        }
        colNorms[j] = norm;
    }
}

void ScaleValues(csc& A, c_float factor) {
    const c_int nnz = A.p[A.n];
    for (c_int p = 0; p < nnz; ++p) {
        A.x[p] *= factor;
    }
}

}  // namespace eis::qp
