#include "qpsolver/src/LdlNumeric.h"

namespace eis::qp {
namespace {

using Index = SuiteSparse_long;

// Scatters column k of the upper triangle into Y and lists, topologically ordered in
// pattern[top..dim), the rows of L's row k: the tree paths from each entry's row up to k.
// Returns top.
Index ScatterRow(Index dim, Index k, const Index* Kp, const Index* Ki, const c_float* Kx,
                 const Index* parent, const LdlWork& work) {
    Index top = dim;
    for (Index q = Kp[k]; q < Kp[k + 1]; ++q) {
        Index r = Ki[q];
        if (r > k) {
            continue;
        }
        work.Y[r] += Kx[q];
        Index length = 0;
        for (; work.flag[r] != k; r = parent[r]) {
            work.pattern[length++] = r;
            work.flag[r] = k;
        }
        while (length > 0) {
            work.pattern[--top] = work.pattern[--length];
        }
    }
    return top;
}

}  // namespace

Index LdlNumeric(Index dim, const Index* Kp, const Index* Ki, const c_float* Kx, const LdlFactor& L,
                 const LdlWork& work) {
    for (Index k = 0; k < dim; ++k) {
        work.Y[k] = 0.0;
        work.flag[k] = k;
        L.Lnz[k] = 0;
        Index top = ScatterRow(dim, k, Kp, Ki, Kx, L.parent, work);
        L.D[k] = work.Y[k];
        work.Y[k] = 0.0;
        for (; top < dim; ++top) {
            const Index r = work.pattern[top];
            const c_float y = work.Y[r];
            work.Y[r] = 0.0;
            const Index end = L.Lp[r] + L.Lnz[r];
            for (Index q = L.Lp[r]; q < end; ++q) {
                const c_float product = L.Lx[q] * y;
                work.Y[L.Li[q]] -= product;
            }
            const c_float l = y / L.D[r];
            const c_float pivotTerm = l * y;
            L.D[k] -= pivotTerm;
            L.Li[end] = k;
            L.Lx[end] = l;
            ++L.Lnz[r];
        }
        if (L.D[k] == 0.0) {
            return k;
        }
    }
    return dim;
}

}  // namespace eis::qp
