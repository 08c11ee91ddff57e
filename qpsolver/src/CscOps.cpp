#include "qpsolver/src/CscOps.h"

#include <cmath>

#include "qpsolver/src/TransposedProduct.h"
#include "qpsolver/src/VectorOps.h"

namespace eis::qp {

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

void ColAndRowNorms(const csc& A, c_float* colNorms, c_float* rowNorms) {
    Fill(colNorms, A.n, 0.0);
    Fill(rowNorms, A.m, 0.0);
    for (c_int j = 0; j < A.n; ++j) {
        c_float col = 0.0;
        for (c_int p = A.p[j]; p < A.p[j + 1]; ++p) {
            const c_float a = std::fabs(A.x[p]);
            col = a > col ? a : col;
            if (a > rowNorms[A.i[p]]) {
                rowNorms[A.i[p]] = a;
            }
        }
        colNorms[j] = col;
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
