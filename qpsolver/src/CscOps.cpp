#include "qpsolver/src/CscOps.h"

#include <cmath>

#include "qpsolver/src/TransposedProduct.h"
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

void MatTransVec(const csc& A, const c_float* x, c_float* y) {
    TransposedProduct(A.n, A.p, A.i, A.x, x, y);
}

void SymUpperMatVec(const csc& P, const c_float* x, c_float* y) {
    MatVec(P, x, y);
    // The strictly upper entries once more, transposed, to stand in for the lower triangle; y[j]
    // gathers them in a local sum, in the same order.
    for (c_int j = 0; j < P.n; ++j) {
        c_float sum = y[j];
        for (c_int p = P.p[j]; p < P.p[j + 1]; ++p) {
            const c_int i = P.i[p];
            if (i != j) {
                sum += P.x[p] * x[i];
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

void ScaleSymUpper(csc& P, c_float pre, const c_float* d, c_float* norms) {
    Fill(norms, P.n, 0.0);
    for (c_int j = 0; j < P.n; ++j) {
        const c_float dj = d[j];
        c_float col = 0.0;
        for (c_int p = P.p[j]; p < P.p[j + 1]; ++p) {
            const c_int i = P.i[p];
            const c_float v = ((P.x[p] * pre) * d[i]) * dj;
            P.x[p] = v;
            const c_float a = std::fabs(v);
            col = Larger(a, col);
            norms[i] = Larger(a, norms[i]);
        }
        norms[j] = Larger(col, norms[j]);
    }
}

void ScaleRowsCols(csc& A, const c_float* row, const c_float* col, c_float* colNorms,
                   c_float* rowNorms) {
    Fill(rowNorms, A.m, 0.0);
    for (c_int j = 0; j < A.n; ++j) {
        const c_float cj = col[j];
        c_float norm = 0.0;
        for (c_int p = A.p[j]; p < A.p[j + 1]; ++p) {
            const c_int i = A.i[p];
            const c_float v = (A.x[p] * row[i]) * cj;
            A.x[p] = v;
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
