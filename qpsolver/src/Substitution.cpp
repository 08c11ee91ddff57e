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
    return order.Allocate(dim) && ptr.Allocate(dim + 1) && col.Allocate(nnz) && val.Allocate(nnz) &&
           slot.Allocate(nnz);
}

bool Substitution::Allocate(Index dim, Index nnz) {
    m_dim = dim;
    m_nnz = nnz;
    if (dim >= std::numeric_limits<int32_t>::max() || nnz >= std::numeric_limits<int32_t>::max()) {
        return false;
    }
    const auto n = static_cast<size_t>(dim);
    return m_level.Allocate(n) && m_counts.Allocate(n + 2) && m_scratch.Allocate(n) &&
           m_rowCount.Allocate(n) && m_position.Allocate(n) &&
           m_source.Allocate(static_cast<size_t>(nnz)) &&
           m_forward.Allocate(n, static_cast<size_t>(nnz)) &&
           m_backward.Allocate(n, static_cast<size_t>(nnz));
}

void Substitution::Lay(const Index* Lp, const Index* Li) {
    LayForward(Lp, Li);
    LayBackward(Lp, Li);
}

void Substitution::Sweep::Order(const Index* level, const Index* count, Index dim,
                                Buffer<Index>& counts, int32_t* scratch, Index* position) {
    // By level, and inside a level by number of terms, so the length of the inner loop rarely
    // changes from one entry to the next.
    SortByKey(count, nullptr, dim, counts, scratch);
    SortByKey(level, scratch, dim, counts, order.data());
    ptr[0] = 0;
    for (Index k = 0; k < dim; ++k) {
        const int32_t e = order[k];
        position[e] = ptr[k];  // next free term of entry e
        ptr[k + 1] = static_cast<int32_t>(ptr[k] + count[e]);
    }
}

// Forward: row i needs the rows j of its entries (all before it), level[i] = 1 + the deepest.
void Substitution::LayForward(const Index* Lp, const Index* Li) {
    const Index dim = m_dim;
    Index* level = m_level.data();
    Index* rowCount = m_rowCount.data();
    Index* position = m_position.data();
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
    m_forward.Order(level, rowCount, dim, m_counts, m_scratch.data(), position);
    // Columns visited by increasing level append each row's terms in the order their values
    // become final, so the newest dependency is subtracted last.
    for (Index k = 0; k < dim; ++k) {
        const int32_t j = m_forward.order[k];
        for (Index p = Lp[j]; p < Lp[j + 1]; ++p) {
            const Index t = position[Li[p]]++;
            m_forward.col[t] = j;
            m_forward.slot[p] = t;
            m_source[t] = p;
        }
    }
}

// Backward: column j needs the rows of its entries (all after it), level[j] = 1 + the deepest.
// Reads the rows of L from the forward lay-out.
void Substitution::LayBackward(const Index* Lp, const Index* Li) {
    const Index dim = m_dim;
    Index* level = m_level.data();
    Index* colCount = m_rowCount.data();
    Index* position = m_position.data();
    for (Index j = dim - 1; j >= 0; --j) {
        level[j] = 0;
        for (Index p = Lp[j]; p < Lp[j + 1]; ++p) {
            level[j] = level[Li[p]] + 1 > level[j] ? level[Li[p]] + 1 : level[j];
        }
    }
    for (Index j = 0; j < dim; ++j) {
        colCount[j] = Lp[j + 1] - Lp[j];
    }
    m_backward.Order(level, colCount, dim, m_counts, m_scratch.data(), position);
    // The forward terms of the row at forward position k start at ptr[k]: rank[i] = that k.
    int32_t* rank = m_scratch.data();
    for (Index k = 0; k < dim; ++k) {
        rank[m_forward.order[k]] = static_cast<int32_t>(k);
    }
    // Rows visited by increasing backward level: as forward, newest dependency last.
    for (Index k = 0; k < dim; ++k) {
        const int32_t i = m_backward.order[k];
        const int32_t f = rank[i];
        for (int32_t s = m_forward.ptr[f]; s < m_forward.ptr[f + 1]; ++s) {
            const Index t = position[m_forward.col[s]]++;
            m_backward.col[t] = i;
            m_backward.slot[m_source[s]] = t;
        }
    }
}

void Substitution::SetValues(const c_float* Lx) {
    for (Index p = 0; p < m_nnz; ++p) {
        m_forward.val[m_forward.slot[p]] = Lx[p];
        m_backward.val[m_backward.slot[p]] = Lx[p];
    }
}

void Substitution::Solve(c_float* x, const c_float* Dinv) const {
    const int32_t* order = m_forward.order.data();
    const int32_t* ptr = m_forward.ptr.data();
    const int32_t* col = m_forward.col.data();
    const c_float* val = m_forward.val.data();
    for (Index k = 0; k < m_dim; ++k) {
        const int32_t i = order[k];
        c_float sum = x[i];
        for (int32_t t = ptr[k]; t < ptr[k + 1]; ++t) {
            sum -= val[t] * x[col[t]];
        }
        x[i] = sum;
    }
    order = m_backward.order.data();
    ptr = m_backward.ptr.data();
    col = m_backward.col.data();
    val = m_backward.val.data();
    for (Index k = 0; k < m_dim; ++k) {
        const int32_t j = order[k];
        c_float sum = x[j] * Dinv[j];
        for (int32_t t = ptr[k]; t < ptr[k + 1]; ++t) {
            sum -= val[t] * x[col[t]];
        }
        x[j] = sum;
    }
}

}  // namespace eis::qp
