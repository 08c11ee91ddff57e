#include "qpsolver/src/CscOps.h"

#include <cmath>

#include "qpsolver/src/VectorOps.h"

namespace eis::qp {
namespace {

// sum + the terms of entries begin .. end - 1, in order.
c_float SumFrom(const csc& A, c_float sum, c_int begin, c_int end, const c_float* x) {
    for (c_int p = begin; p < end; ++p) {
        sum += A.x[p] * x[A.i[p]];
    }
    return sum;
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

// Four columns at a time, each with its own sum in its own order: four independent chains of
// additions instead of one, the same result bit for bit as ColumnDot column by column.
void MatTransVec(const csc& A, const c_float* x, c_float* y) {
    const c_int* Ap = A.p;
    const c_int* Ai = A.i;
    const c_float* Ax = A.x;
    c_int j = 0;
    for (; j + 4 <= A.n; j += 4) {
        const c_int b0 = Ap[j];
        const c_int b1 = Ap[j + 1];
        const c_int b2 = Ap[j + 2];
        const c_int b3 = Ap[j + 3];
        const c_int e3 = Ap[j + 4];
        c_int common = b1 - b0;
        common = b2 - b1 < common ? b2 - b1 : common;
        common = b3 - b2 < common ? b3 - b2 : common;
        common = e3 - b3 < common ? e3 - b3 : common;
        c_float s0 = 0.0;
        c_float s1 = 0.0;
        c_float s2 = 0.0;
        c_float s3 = 0.0;
        for (c_int k = 0; k < common; ++k) {
            s0 += Ax[b0 + k] * x[Ai[b0 + k]];
            s1 += Ax[b1 + k] * x[Ai[b1 + k]];
            s2 += Ax[b2 + k] * x[Ai[b2 + k]];
            s3 += Ax[b3 + k] * x[Ai[b3 + k]];
        }
        y[j] = SumFrom(A, s0, b0 + common, b1, x);
        y[j + 1] = SumFrom(A, s1, b1 + common, b2, x);
        y[j + 2] = SumFrom(A, s2, b2 + common, b3, x);
        y[j + 3] = SumFrom(A, s3, b3 + common, e3, x);
    }
    for (; j < A.n; ++j) {
        y[j] = ColumnDot(A, j, x);
    }
}

void SymUpperMatVec(const csc& P, const c_float* x, c_float* y) {
    MatVec(P, x, y);
    // The strictly upper entries once more, transposed, to stand in for the lower triangle.
    for (c_int j = 0; j < P.n; ++j) {
        for (c_int p = P.p[j]; p < P.p[j + 1]; ++p) {
            const c_int i = P.i[p];
            if (i != j) {
                y[j] += P.x[p] * x[i];
            }
        }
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

void SymUpperColNorms(const csc& P, c_float* norms) {
    Fill(norms, P.n, 0.0);
    for (c_int j = 0; j < P.n; ++j) {
        for (c_int p = P.p[j]; p < P.p[j + 1]; ++p) {
            const c_int i = P.i[p];
            const c_float a = std::fabs(P.x[p]);
            if (a > norms[j]) {
                norms[j] = a;
            }
            if (i != j && a > norms[i]) {
                norms[i] = a;
            }
        }
    }
}

void MergeColNorms(const csc& A, c_float* norms) {
    for (c_int j = 0; j < A.n; ++j) {
        for (c_int p = A.p[j]; p < A.p[j + 1]; ++p) {
            const c_float a = std::fabs(A.x[p]);
            if (a > norms[j]) {
                norms[j] = a;
            }
        }
    }
}

void RowNorms(const csc& A, c_float* norms) {
    Fill(norms, A.m, 0.0);
    for (c_int j = 0; j < A.n; ++j) {
        for (c_int p = A.p[j]; p < A.p[j + 1]; ++p) {
            const c_float a = std::fabs(A.x[p]);
            if (a > norms[A.i[p]]) {
                norms[A.i[p]] = a;
            }
        }
    }
}

void ScaleRowsCols(csc& A, const c_float* row, const c_float* col) {
    for (c_int j = 0; j < A.n; ++j) {
        for (c_int p = A.p[j]; p < A.p[j + 1]; ++p) {
            A.x[p] = (A.x[p] * row[A.i[p]]) * col[j];
        }
    }
}

void ScaleValues(csc& A, c_float factor) {
    const c_int nnz = A.p[A.n];
    for (c_int p = 0; p < nnz; ++p) {
        A.x[p] *= factor;
    }
}

}  // namespace eis::qp
