#include "qpsolver/src/LdlNumeric.h"

namespace eis::qp {
namespace {

using Index = SuiteSparse_long;

// Lists, topologically ordered in pattern[top..dim), the rows of L's row k: the tree paths from
// each entry's row of column k up to k, the path of a later entry before that of an earlier one,
// each path from its entry's row upwards. Returns top.
Index RowPattern(Index dim, Index k, const Index* Kp, const Index* Ki, const Index* parent,
                 const LdlOrderWork& work) {
    Index top = dim;
    work.flag[k] = k;
    for (Index q = Kp[k]; q < Kp[k + 1]; ++q) {
        Index r = Ki[q];
        if (r > k) {
            continue;
        }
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

void LdlRowOrder(Index dim, const Index* Kp, const Index* Ki, const Index* parent, const Index* Lp,
                 const LdlOrderWork& work, int32_t* ptr, int32_t* col, int32_t* slot, Index* Li) {
    for (Index k = 0; k < dim; ++k) {
        work.count[k] = 0;
    }
    int32_t next = 0;
    for (Index k = 0; k < dim; ++k) {
        ptr[k] = next;
        for (Index top = RowPattern(dim, k, Kp, Ki, parent, work); top < dim; ++top) {
            const Index r = work.pattern[top];
            const Index end = Lp[r] + work.count[r]++;  // the rows before k come first
            col[next] = static_cast<int32_t>(r);
            slot[next] = static_cast<int32_t>(end);
            Li[end] = k;
            ++next;
        }
    }
    ptr[dim] = next;
}

Index LdlNumeric(Index dim, const Index* Kp, const Index* Ki, const c_float* Kx,
                 const LdlOrder& order, const LdlFactor& L, c_float* Y) {
    for (Index k = 0; k < dim; ++k) {
        Y[k] = 0.0;
        for (Index q = Kp[k]; q < Kp[k + 1]; ++q) {
            if (Ki[q] <= k) {
                Y[Ki[q]] += Kx[q];
            }
        }
        L.D[k] = Y[k];
        Y[k] = 0.0;
        for (int32_t e = order.ptr[k]; e < order.ptr[k + 1]; ++e) {
            const Index r = order.col[e];
            const c_float y = Y[r];
            Y[r] = 0.0;
            const Index end = order.slot[e];
            for (Index q = L.Lp[r]; q < end; ++q) {
                const c_float product = L.Lx[q] * y;
                Y[L.Li[q]] -= product;
            }
            const c_float l = y / L.D[r];
            const c_float pivotTerm = l * y;
            L.D[k] -= pivotTerm;
            L.Lx[end] = l;
        }
        if (L.D[k] == 0.0) {
            return k;
        }
    }
    return dim;
}

}  // namespace eis::qp
