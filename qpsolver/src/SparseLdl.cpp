#include "qpsolver/src/SparseLdl.h"

#include <suitesparse/amd.h>
extern "C" {
// The LDL header declares C functions without C++ linkage guards.
#include <suitesparse/ldl.h>
}

namespace eis::qp {

c_int SparseLdl::Analyse(Index dim, const Index* p, const Index* i, const c_float* x) {
    m_dim = dim;
    if (!m_perm.Allocate(static_cast<size_t>(dim))) {
        return OSQP_MEM_ALLOC_ERROR;
    }
    const Index status = amd_l_order(dim, p, i, m_perm.data(), nullptr, nullptr);
    if (status == AMD_OUT_OF_MEMORY) {
        return OSQP_MEM_ALLOC_ERROR;
    }
    if (status != AMD_OK && status != AMD_OK_BUT_JUMBLED) {
        return OSQP_LINSYS_SOLVER_INIT_ERROR;
    }
    const c_int permuted = Permute(p, i, x);
    return permuted != 0 ? permuted : AllocateFactor();
}

c_int SparseLdl::Permute(const Index* p, const Index* i, const c_float* x) {
    const auto dim = static_cast<size_t>(m_dim);
    const auto nnz = static_cast<size_t>(p[m_dim]);
    Buffer<Index> cursor;
    Buffer<Index>& pinv = m_pinv;
    if (!pinv.Allocate(dim) || !cursor.Allocate(dim) || !m_slot.Allocate(nnz) ||
        !m_Kp.Allocate(dim + 1) || !m_Ki.Allocate(nnz) || !m_Kx.Allocate(nnz)) {
        return OSQP_MEM_ALLOC_ERROR;
    }
    for (Index k = 0; k < m_dim; ++k) {
        pinv[m_perm[k]] = k;
    }
    // Entry (r, j) moves to (min(pi_r, pi_j), max(pi_r, pi_j)); columns are filled in the
    // original column-major order, so the entries inside a new column are not sorted.
    for (Index j = 0; j < m_dim; ++j) {
        for (Index k = p[j]; k < p[j + 1]; ++k) {
            const Index a = pinv[i[k]];
            const Index b = pinv[j];
            ++cursor[a > b ? a : b];
        }
    }
    m_Kp[0] = 0;
    for (Index c = 0; c < m_dim; ++c) {
        m_Kp[c + 1] = m_Kp[c] + cursor[c];
        cursor[c] = m_Kp[c];
    }
    for (Index j = 0; j < m_dim; ++j) {
        for (Index k = p[j]; k < p[j + 1]; ++k) {
            const Index a = pinv[i[k]];
            const Index b = pinv[j];
            const Index q = cursor[a > b ? a : b]++;
            m_Ki[q] = a < b ? a : b;
            m_Kx[q] = x[k];
            m_slot[k] = q;
        }
    }
    return 0;
}

c_int SparseLdl::AllocateFactor() {
    const auto dim = static_cast<size_t>(m_dim);
    if (!m_Lp.Allocate(dim + 1) || !m_parent.Allocate(dim) || !m_lnz.Allocate(dim) ||
        !m_flag.Allocate(dim) || !m_pattern.Allocate(dim) || !m_D.Allocate(dim) ||
        !m_Dinv.Allocate(dim) || !m_Y.Allocate(dim) || !m_X.Allocate(dim)) {
        return OSQP_MEM_ALLOC_ERROR;
    }
    ldl_l_symbolic(m_dim, m_Kp.data(), m_Ki.data(), m_Lp.data(), m_parent.data(), m_lnz.data(),
                   m_flag.data(), nullptr, nullptr);
    const auto lnz = static_cast<size_t>(m_Lp[m_dim]);
    if (!m_Li.Allocate(lnz) || !m_Lx.Allocate(lnz) || !m_Rp.Allocate(dim + 1) ||
        !m_Rj.Allocate(lnz) || !m_Rx.Allocate(lnz) || !m_cursor.Allocate(dim) ||
        !m_forwardOrder.Allocate(dim) || !m_backwardOrder.Allocate(dim) ||
        !m_level.Allocate(dim + 1)) {
        return OSQP_MEM_ALLOC_ERROR;
    }
    return 0;
}

// The numeric factorisation fills each column of L in increasing row order, so walking the
// columns in order appends every row's entries in increasing column order.
void SparseLdl::CopyRowsOfL() {
    const Index* Lp = m_Lp.data();
    const Index* Li = m_Li.data();
    const c_float* Lx = m_Lx.data();
    Index* Rp = m_Rp.data();
    Index* cursor = m_cursor.data();
    for (Index k = 0; k <= m_dim; ++k) {
        Rp[k] = 0;
    }
    for (Index p = 0; p < Lp[m_dim]; ++p) {
        ++Rp[Li[p] + 1];
    }
    for (Index k = 0; k < m_dim; ++k) {
        Rp[k + 1] += Rp[k];
        cursor[k] = Rp[k];
    }
    for (Index j = 0; j < m_dim; ++j) {
        for (Index p = Lp[j]; p < Lp[j + 1]; ++p) {
            const Index q = cursor[Li[p]]++;
            m_Rj[q] = j;
            m_Rx[q] = Lx[p];
        }
    }
}

SparseLdl::Index SparseLdl::Factor() {
    const Index done =
        ldl_l_numeric(m_dim, m_Kp.data(), m_Ki.data(), m_Kx.data(), m_Lp.data(), m_parent.data(),
                      m_lnz.data(), m_Li.data(), m_Lx.data(), m_D.data(), m_Y.data(),
                      m_pattern.data(), m_flag.data(), nullptr, nullptr);
    if (done != m_dim) {
        return -1;
    }
    Index positive = 0;
    for (Index k = 0; k < m_dim; ++k) {
        positive += m_D[k] > 0.0 ? 1 : 0;
        m_Dinv[k] = 1.0 / m_D[k];
    }
    CopyRowsOfL();
    if (!m_scheduled) {
        ScheduleSubstitutions();  // the pattern of L is the same for every factorisation
        m_scheduled = true;
    }
    return positive;
}

namespace {

// Entries sorted by level (stable, so by index inside a level); counts is dim + 1 long and
// ends up clobbered.
void SortByLevel(const SuiteSparse_long* level, SuiteSparse_long dim, SuiteSparse_long* counts,
                 SuiteSparse_long* order) {
    for (SuiteSparse_long k = 0; k <= dim; ++k) {
        counts[k] = 0;
    }
    for (SuiteSparse_long k = 0; k < dim; ++k) {
        ++counts[level[k] + 1];
    }
    for (SuiteSparse_long k = 0; k < dim; ++k) {
        counts[k + 1] += counts[k];
    }
    for (SuiteSparse_long k = 0; k < dim; ++k) {
        order[counts[level[k]]++] = k;
    }
}

}  // namespace

// Forward: row i needs the rows of its entries (all before it). Backward: entry j needs the rows
// of column j (all after it). Level = 1 + the deepest need.
void SparseLdl::ScheduleSubstitutions() {
    Index* level = m_cursor.data();
    for (Index i = 0; i < m_dim; ++i) {
        Index deepest = -1;
        for (Index p = m_Rp[i]; p < m_Rp[i + 1]; ++p) {
            deepest = level[m_Rj[p]] > deepest ? level[m_Rj[p]] : deepest;
        }
        level[i] = deepest + 1;
    }
    SortByLevel(level, m_dim, m_level.data(), m_forwardOrder.data());
    for (Index j = m_dim - 1; j >= 0; --j) {
        Index deepest = -1;
        for (Index p = m_Lp[j]; p < m_Lp[j + 1]; ++p) {
            deepest = level[m_Li[p]] > deepest ? level[m_Li[p]] : deepest;
        }
        level[j] = deepest + 1;
    }
    SortByLevel(level, m_dim, m_level.data(), m_backwardOrder.data());
}

// L y = x, then D z = y, then L' w = z, in place. Each entry's terms are subtracted in the order
// of the column-oriented substitutions (increasing column forward, increasing row backward), so
// the result is the same bit for bit whatever the scheduled order of the entries; a local sum
// saves the store and reload per term.
void SparseLdl::SolvePermuted(c_float* x) const {
    const Index* Rp = m_Rp.data();
    const Index* Rj = m_Rj.data();
    const c_float* Rx = m_Rx.data();
    const Index* forward = m_forwardOrder.data();
    for (Index k = 0; k < m_dim; ++k) {
        const Index i = forward[k];
        c_float sum = x[i];
        for (Index p = Rp[i]; p < Rp[i + 1]; ++p) {
            sum -= Rx[p] * x[Rj[p]];
        }
        x[i] = sum;
    }
    const Index* Lp = m_Lp.data();
    const Index* Li = m_Li.data();
    const c_float* Lx = m_Lx.data();
    const c_float* Dinv = m_Dinv.data();
    const Index* backward = m_backwardOrder.data();
    for (Index k = 0; k < m_dim; ++k) {
        const Index j = backward[k];
        c_float sum = x[j] * Dinv[j];
        for (Index p = Lp[j]; p < Lp[j + 1]; ++p) {
            sum -= Lx[p] * x[Li[p]];
        }
        x[j] = sum;
    }
}

void SparseLdl::Solve(c_float* b) {
    c_float* x = m_X.data();
    for (Index k = 0; k < m_dim; ++k) {
        x[k] = b[m_perm[k]];
    }
    SolvePermuted(x);
    for (Index k = 0; k < m_dim; ++k) {
        b[m_perm[k]] = x[k];
    }
}

}  // namespace eis::qp
