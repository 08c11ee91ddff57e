#include "qpsolver/src/SparseLdl.h"

#include <algorithm>

#include <suitesparse/amd.h>
extern "C" {
// The LDL header declares C functions without C++ linkage guards.
#include <suitesparse/ldl.h>
}

#include "qpsolver/src/AnalysisCache.h"
#include "qpsolver/src/BandOrder.h"
#include "qpsolver/src/LdlNumeric.h"

namespace eis::qp {
namespace {

// True when L in the matrix's own order has no entry beyond the upper triangle's pattern (a band,
// or independent bands): no ordering can do better, so the ordering pass is skipped. This is the
// symbolic factorisation's elimination tree walk (parent, and the entries of each column of L in
// lnz, as the symbolic factorisation gives them), stopped as soon as L's entries outnumber the
// strict upper triangle's, so the test costs at most one pass over it.
bool NaturalOrderFillsNothing(SparseLdl::Index dim, const SparseLdl::Index* p,
                              const SparseLdl::Index* i, SparseLdl::Index* parent,
                              SparseLdl::Index* lnz, SparseLdl::Index* flag) {
    using Index = SparseLdl::Index;
    const Index most = p[dim] - dim;  // every column holds its diagonal
    Index entries = 0;
    for (Index k = 0; k < dim; ++k) {
        parent[k] = -1;
        flag[k] = k;
        lnz[k] = 0;
        for (Index q = p[k]; q < p[k + 1]; ++q) {
            for (Index r = i[q]; r < k && flag[r] != k; r = parent[r]) {
                if (parent[r] == -1) {
                    parent[r] = k;
                }
                ++lnz[r];
                flag[r] = k;
                if (++entries > most) {
                    return false;
                }
            }
        }
    }
    return true;
}

// A band order (a path-like problem's) is taken instead of the fill-reducing one when its factor
// is a band the substitutions run through without indices (no row longer than their block
// kernels) and has at most a quarter more entries than the fill-reducing order's (amdEntries, L
// without its diagonal): streaming a band costs about half as much per entry as gathering an
// irregular factor's terms.
bool SuitsBand(const BandProfile& band, double amdEntries) {
    return band.bandwidth <= Substitution::kMaxBlock + 1 &&
           static_cast<double>(band.envelope) <= 1.25 * amdEntries;
}

}  // namespace

c_int SparseLdl::Analyse(Index dim, const Index* p, const Index* i, const c_float* x) {
    m_dim = dim;
    const auto size = static_cast<size_t>(dim);
    if (!m_perm.Allocate(size) || !m_parent.Allocate(size) || !m_lnz.Allocate(size) ||
        !m_flag.Allocate(size)) {
        return OSQP_MEM_ALLOC_ERROR;
    }
    if (const AnalysisCache* recalled = AnalysisCache::Recall(dim, p, i)) {
        std::copy(recalled->Perm(), recalled->Perm() + dim, m_perm.data());
        std::copy(recalled->Parent(), recalled->Parent() + dim, m_parent.data());
        std::copy(recalled->Lnz(), recalled->Lnz() + dim, m_lnz.data());
        m_natural = recalled->Natural();
        const c_int permuted = Permute(p, i, x, m_natural);
        const c_int allocated = permuted != 0 ? permuted : AllocateFactor(true);
        if (allocated != 0) {
            return allocated;
        }
        RecallRowOrder(recalled->RowOrder());
        m_substitution.LoadLayout(recalled->Layout());
        PlaceEntries();
        return 0;
    }
    const c_int analysed = AnalyseAfresh(dim, p, i, x);
    if (analysed != 0) {
        return analysed;
    }
    Buffer<Index> pattern, count;
    if (!pattern.Allocate(size) || !count.Allocate(size)) {
        return OSQP_MEM_ALLOC_ERROR;
    }
    LdlRowOrder(dim, m_Kp.data(), m_Ki.data(), m_parent.data(), m_Lp.data(),
                LdlOrderWork{m_flag.data(), pattern.data(), count.data()}, m_orderPtr.data(),
                m_orderCol.data(), m_orderSlot.data(), m_Li.data());
    if (!m_substitution.Lay(m_Lp.data(), m_Li.data())) {
        return OSQP_MEM_ALLOC_ERROR;
    }
    PlaceEntries();
    AnalysisCache::Store(dim, p, i, m_perm.data(), m_parent.data(), m_lnz.data(), m_natural,
                         Order(), m_substitution);
    return 0;
}

LdlOrder SparseLdl::Order() const {
    return LdlOrder{m_orderPtr.data(), m_orderCol.data(), m_orderSlot.data()};
}

void SparseLdl::RecallRowOrder(const LdlOrder& order) {
    const Index lnz = m_Lp[m_dim];
    std::copy(order.ptr, order.ptr + m_dim + 1, m_orderPtr.data());
    std::copy(order.col, order.col + lnz, m_orderCol.data());
    std::copy(order.slot, order.slot + lnz, m_orderSlot.data());
    // The row indices of L follow from the order: entry e of row k is L(k, col[e]) at slot[e].
    for (Index k = 0; k < m_dim; ++k) {
        for (int32_t e = m_orderPtr[k]; e < m_orderPtr[k + 1]; ++e) {
            m_Li[m_orderSlot[e]] = k;
        }
    }
}

void SparseLdl::PlaceEntries() {
    for (Index k = 0; k < m_dim; ++k) {
        m_place[k] = m_substitution.PositionOf(m_pinv[k]);
    }
}

c_int SparseLdl::AnalyseAfresh(Index dim, const Index* p, const Index* i, const c_float* x) {
    const auto size = static_cast<size_t>(dim);
    m_natural = NaturalOrderFillsNothing(dim, p, i, m_parent.data(), m_lnz.data(), m_flag.data());
    if (m_natural) {
        for (Index k = 0; k < dim; ++k) {
            m_perm[k] = k;
        }
        const c_int permuted = Permute(p, i, x, true);
        return permuted != 0 ? permuted : AllocateFactor(true);
    }
    Buffer<Index> bandPerm;
    BandProfile band;
    if (!bandPerm.Allocate(size) || !BandOrder(dim, p, i, bandPerm.data()) ||
        !ProfileOf(dim, p, i, bandPerm.data(), band)) {
        return OSQP_MEM_ALLOC_ERROR;
    }
    double info[AMD_INFO];
    const Index status = amd_l_order(dim, p, i, m_perm.data(), nullptr, info);
    if (status == AMD_OUT_OF_MEMORY) {
        return OSQP_MEM_ALLOC_ERROR;
    }
    if (status != AMD_OK && status != AMD_OK_BUT_JUMBLED) {
        return OSQP_LINSYS_SOLVER_INIT_ERROR;
    }
    if (SuitsBand(band, info[AMD_LNZ])) {
        for (Index k = 0; k < dim; ++k) {
            m_perm[k] = bandPerm[k];
        }
    }
    const c_int permuted = Permute(p, i, x, false);
    return permuted != 0 ? permuted : AllocateFactor(false);
}

c_int SparseLdl::Permute(const Index* p, const Index* i, const c_float* x, bool natural) {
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
    if (natural) {  // every entry stays where it is
        for (Index j = 0; j <= m_dim; ++j) {
            m_Kp[j] = p[j];
        }
        for (Index k = 0; k < p[m_dim]; ++k) {
            m_Ki[k] = i[k];
            m_Kx[k] = x[k];
            m_slot[k] = k;
        }
        return 0;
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

c_int SparseLdl::AllocateFactor(bool treeKnown) {
    const auto dim = static_cast<size_t>(m_dim);
    if (!m_Lp.Allocate(dim + 1) || !m_D.Allocate(dim) || !m_Y.Allocate(dim) || !m_X.Allocate(dim) ||
        !m_place.Allocate(dim)) {
        return OSQP_MEM_ALLOC_ERROR;
    }
    if (treeKnown) {
        m_Lp[0] = 0;
        for (Index k = 0; k < m_dim; ++k) {
            m_Lp[k + 1] = m_Lp[k] + m_lnz[k];
        }
    } else {
        ldl_l_symbolic(m_dim, m_Kp.data(), m_Ki.data(), m_Lp.data(), m_parent.data(), m_lnz.data(),
                       m_flag.data(), nullptr, nullptr);
    }
    const auto lnz = static_cast<size_t>(m_Lp[m_dim]);
    // The row order's 32-bit indices fit wherever the substitutions' do.
    if (!m_substitution.Allocate(m_dim, m_Lp[m_dim]) || !m_Li.Allocate(lnz) ||
        !m_Lx.Allocate(lnz) || !m_orderPtr.Allocate(dim + 1) || !m_orderCol.Allocate(lnz) ||
        !m_orderSlot.Allocate(lnz)) {
        return OSQP_MEM_ALLOC_ERROR;
    }
    return 0;
}

SparseLdl::Index SparseLdl::Factor() {
    const LdlFactor factor{m_Lp.data(), m_Li.data(), m_Lx.data(), m_D.data()};
    const Index done =
        LdlNumeric(m_dim, m_Kp.data(), m_Ki.data(), m_Kx.data(), Order(), factor, m_Y.data());
    if (done != m_dim) {
        return -1;
    }
    Index positive = 0;
    for (Index k = 0; k < m_dim; ++k) {
        positive += m_D[k] > 0.0 ? 1 : 0;
    }
    m_substitution.SetValues(m_Lx.data(), m_D.data());
    return positive;
}

void SparseLdl::SolvePermuted(c_float* x) const {
    m_substitution.Solve(x);
}

void SparseLdl::Solve(c_float* b) {
    c_float* x = m_X.data();
    for (Index k = 0; k < m_dim; ++k) {
        x[m_place[k]] = b[k];
    }
    SolvePermuted(x);
    for (Index k = 0; k < m_dim; ++k) {
        b[k] = x[m_place[k]];
    }
}

}  // namespace eis::qp
