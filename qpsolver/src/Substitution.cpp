#include "qpsolver/src/Substitution.h"

#include <limits>

namespace eis::qp {
namespace {

using Index = Substitution::Index;

// Stable counting sort of `input` (or 0 .. dim - 1 when null) by key, keys in [0, dim].
void SortByKey(const Index* key, const int32_t* input, Index dim, Buffer<Index>& counts,
               int32_t* order) {
    for (Index k = 0; k <= dim + 1; ++k) {
        counts[k] = 0;
    }
    for (Index k = 0; k < dim; ++k) {
        ++counts[key[k] + 1];
    }
    for (Index k = 0; k <= dim; ++k) {
        counts[k + 1] += counts[k];
    }
    for (Index k = 0; k < dim; ++k) {
        const int32_t e = input != nullptr ? input[k] : static_cast<int32_t>(k);
        order[counts[key[e]]++] = e;
    }
}

}  // namespace

bool Substitution::Sweep::Allocate(size_t dim, size_t nnz) {
    return ptr.Allocate(dim + 1) && col.Allocate(nnz) && val.Allocate(nnz) && slot.Allocate(nnz);
}

bool Substitution::Allocate(Index dim, Index nnz) {
    m_dim = dim;
    m_nnz = nnz;
    if (dim >= std::numeric_limits<int32_t>::max() || nnz >= std::numeric_limits<int32_t>::max()) {
        return false;
    }
    const auto n = static_cast<size_t>(dim);
    const auto terms = static_cast<size_t>(nnz);
    return m_position.Allocate(n) && m_order.Allocate(n) && m_dinv.Allocate(n) &&
           m_level.Allocate(n) && m_counts.Allocate(n + 2) && m_termCount.Allocate(n) &&
           m_cursor.Allocate(n) && m_source.Allocate(terms) && m_scratch.Allocate(n) &&
           m_forward.Allocate(n, terms) && m_backward.Allocate(n, terms);
}

void Substitution::Lay(const Index* Lp, const Index* Li) {
    LayForward(Lp, Li);
    LayBackward(Lp);
}

// Row i needs the rows j of its entries (all before it): level[i] = 1 + the deepest of them.
// Positions by level, and inside a level by number of terms, so the length of the inner loop
// rarely changes from one entry to the next.
void Substitution::LayForward(const Index* Lp, const Index* Li) {
    const Index dim = m_dim;
    Index* level = m_level.data();
    Index* rowCount = m_termCount.data();
    for (Index k = 0; k < dim; ++k) {
        level[k] = 0;
        rowCount[k] = 0;
    }
    for (Index j = 0; j < dim; ++j) {
        for (Index p = Lp[j]; p < Lp[j + 1]; ++p) {
            const Index i = Li[p];
            level[i] = level[j] + 1 > level[i] ? level[j] + 1 : level[i];
            ++rowCount[i];
        }
    }
    SortByKey(rowCount, nullptr, dim, m_counts, m_scratch.data());
    SortByKey(level, m_scratch.data(), dim, m_counts, m_order.data());
    int32_t* ptr = m_forward.ptr.data();
    ptr[0] = 0;
    for (Index k = 0; k < dim; ++k) {
        const int32_t e = m_order[k];
        m_position[e] = k;
        m_cursor[k] = ptr[k];
        ptr[k + 1] = static_cast<int32_t>(ptr[k] + rowCount[e]);
    }
    // Columns by increasing position append each row's terms in increasing position: the
    // order in which the sweep finishes them.
    for (Index c = 0; c < dim; ++c) {
        const int32_t j = m_order[c];
        for (Index p = Lp[j]; p < Lp[j + 1]; ++p) {
            const Index t = m_cursor[m_position[Li[p]]]++;
            m_forward.col[t] = static_cast<int32_t>(c);
            m_forward.slot[p] = t;
            m_source[t] = p;
        }
    }
}

// Entry k of the backward sweep is the column at position dim - 1 - k; it needs the rows of
// that column, all at higher positions. Reads the rows from the forward lay-out.
void Substitution::LayBackward(const Index* Lp) {
    const Index dim = m_dim;
    int32_t* ptr = m_backward.ptr.data();
    ptr[0] = 0;
    for (Index k = 0; k < dim; ++k) {
        const int32_t j = m_order[dim - 1 - k];
        m_cursor[k] = ptr[k];
        ptr[k + 1] = static_cast<int32_t>(ptr[k] + (Lp[j + 1] - Lp[j]));
    }
    // Rows by decreasing position append each column's terms in decreasing position, again the
    // order in which the sweep finishes them.
    const int32_t* forwardPtr = m_forward.ptr.data();
    for (Index r = dim - 1; r >= 0; --r) {
        for (int32_t s = forwardPtr[r]; s < forwardPtr[r + 1]; ++s) {
            const Index t = m_cursor[dim - 1 - m_forward.col[s]]++;
            m_backward.col[t] = static_cast<int32_t>(r);
            m_backward.slot[m_source[s]] = t;
        }
    }
}

void Substitution::SetValues(const c_float* Lx, const c_float* D) {
    for (Index p = 0; p < m_nnz; ++p) {
        m_forward.val[m_forward.slot[p]] = Lx[p];
        m_backward.val[m_backward.slot[p]] = Lx[p];
    }
    for (Index k = 0; k < m_dim; ++k) {
        m_dinv[k] = 1.0 / D[m_order[k]];
    }
}

void Substitution::Solve(c_float* y) const {
    const int32_t* ptr = m_forward.ptr.data();
    const int32_t* col = m_forward.col.data();
    const c_float* val = m_forward.val.data();
    for (Index k = 0; k < m_dim; ++k) {
        c_float sum = y[k];
        for (int32_t t = ptr[k]; t < ptr[k + 1]; ++t) {
            sum -= val[t] * y[col[t]];
        }
        y[k] = sum;
    }
    ptr = m_backward.ptr.data();
    col = m_backward.col.data();
    val = m_backward.val.data();
    const c_float* dinv = m_dinv.data();
    for (Index k = 0; k < m_dim; ++k) {
        const Index e = m_dim - 1 - k;
        c_float sum = y[e] * dinv[e];
        for (int32_t t = ptr[k]; t < ptr[k + 1]; ++t) {
            sum -= val[t] * y[col[t]];
        }
        y[e] = sum;
    }
}

}  // namespace eis::qp
