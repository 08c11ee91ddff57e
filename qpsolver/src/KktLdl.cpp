#include "qpsolver/src/KktLdl.h"

#include <suitesparse/amd.h>
extern "C" {
// The LDL header declares C functions without C++ linkage guards.
#include <suitesparse/ldl.h>
}

namespace eis::qp {
namespace {

using Index = SuiteSparse_long;

// Upper triangle of the KKT matrix in natural order.
struct UpperKkt {
    Buffer<Index> p, i;
    Buffer<c_float> x;
    Buffer<Index> rhoSlot;
};

bool CountEntries(const csc& P, const csc& A, Buffer<Index>& colCount) {
    const c_int n = P.n;
    const c_int m = A.m;
    if (!colCount.Allocate(static_cast<size_t>(n + m))) {
        return false;
    }
    for (c_int j = 0; j < n; ++j) {
        bool hasDiagonal = false;
        for (c_int p = P.p[j]; p < P.p[j + 1]; ++p) {
            hasDiagonal = hasDiagonal || P.i[p] == j;
        }
        colCount[j] = (P.p[j + 1] - P.p[j]) + (hasDiagonal ? 0 : 1);
    }
    for (c_int p = 0; p < A.p[n]; ++p) {
        ++colCount[n + A.i[p]];
    }
    for (c_int r = 0; r < m; ++r) {
        ++colCount[n + r];  // the -1/rho diagonal
    }
    return true;
}

// Column j < n: P's column with sigma on the diagonal (added as an entry if P has none).
// Column n + r: row r of A in increasing variable order, then -1/rho_r.
bool BuildUpperKkt(const csc& P, const csc& A, c_float sigma, const c_float* rhoInv, UpperKkt& K) {
    const c_int n = P.n;
    const c_int m = A.m;
    Buffer<Index> count;
    if (!CountEntries(P, A, count) || !K.p.Allocate(static_cast<size_t>(n + m + 1))) {
        return false;
    }
    K.p[0] = 0;
    for (c_int c = 0; c < n + m; ++c) {
        K.p[c + 1] = K.p[c] + count[c];
    }
    const auto nnz = static_cast<size_t>(K.p[n + m]);
    if (!K.i.Allocate(nnz) || !K.x.Allocate(nnz) || !K.rhoSlot.Allocate(static_cast<size_t>(m))) {
        return false;
    }
    for (c_int j = 0; j < n; ++j) {
        Index q = K.p[j];
        bool hasDiagonal = false;
        for (c_int p = P.p[j]; p < P.p[j + 1]; ++p, ++q) {
            const bool diagonal = P.i[p] == j;
            K.i[q] = P.i[p];
            K.x[q] = diagonal ? P.x[p] + sigma : P.x[p];
            hasDiagonal = hasDiagonal || diagonal;
        }
        if (!hasDiagonal) {
            K.i[q] = j;
            K.x[q] = sigma;
        }
    }
    // count[] becomes the fill cursor of each constraint column.
    for (c_int r = 0; r < m; ++r) {
        count[n + r] = K.p[n + r];
    }
    for (c_int j = 0; j < n; ++j) {
        for (c_int p = A.p[j]; p < A.p[j + 1]; ++p) {
            const Index q = count[n + A.i[p]]++;
            K.i[q] = j;
            K.x[q] = A.x[p];
        }
    }
    for (c_int r = 0; r < m; ++r) {
        const Index q = count[n + r];
        K.i[q] = n + r;
        K.x[q] = -rhoInv[r];
        K.rhoSlot[r] = q;
    }
    return true;
}

}  // namespace

c_int KktLdl::Init(const csc& P, const csc& A, c_float sigma, const c_float* rhoInv) {
    m_n = P.n;
    m_m = A.m;
    m_dim = m_n + m_m;
    const c_int built = BuildOrdered(P, A, sigma, rhoInv);
    if (built != 0) {
        return built;
    }
    const c_int allocated = AllocateFactor();
    if (allocated != 0) {
        return allocated;
    }
    const Index positive = Factor();
    return positive < static_cast<Index>(m_n) ? OSQP_NONCVX_ERROR : 0;
}

c_int KktLdl::BuildOrdered(const csc& P, const csc& A, c_float sigma, const c_float* rhoInv) {
    UpperKkt K;
    const auto dim = static_cast<size_t>(m_dim);
    if (!BuildUpperKkt(P, A, sigma, rhoInv, K) || !m_perm.Allocate(dim)) {
        return OSQP_MEM_ALLOC_ERROR;
    }
    const Index status =
        amd_l_order(m_dim, K.p.data(), K.i.data(), m_perm.data(), nullptr, nullptr);
    if (status == AMD_OUT_OF_MEMORY) {
        return OSQP_MEM_ALLOC_ERROR;
    }
    if (status != AMD_OK && status != AMD_OK_BUT_JUMBLED) {
        return OSQP_LINSYS_SOLVER_INIT_ERROR;
    }
    Buffer<Index> pinv, cursor, slot;
    const auto nnz = static_cast<size_t>(K.p[m_dim]);
    if (!pinv.Allocate(dim) || !cursor.Allocate(dim) || !slot.Allocate(nnz) ||
        !m_Kp.Allocate(dim + 1) || !m_Ki.Allocate(nnz) || !m_Kx.Allocate(nnz) ||
        !m_rhoSlot.Allocate(static_cast<size_t>(m_m))) {
        return OSQP_MEM_ALLOC_ERROR;
    }
    for (Index k = 0; k < m_dim; ++k) {
        pinv[m_perm[k]] = k;
    }
    // Entry (i, j) moves to (min(pi_i, pi_j), max(pi_i, pi_j)); columns are filled in the
    // original column-major order, so the entries inside a new column are not sorted.
    for (Index j = 0; j < m_dim; ++j) {
        for (Index p = K.p[j]; p < K.p[j + 1]; ++p) {
            const Index a = pinv[K.i[p]];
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
        for (Index p = K.p[j]; p < K.p[j + 1]; ++p) {
            const Index a = pinv[K.i[p]];
            const Index b = pinv[j];
            const Index q = cursor[a > b ? a : b]++;
            m_Ki[q] = a < b ? a : b;
            m_Kx[q] = K.x[p];
            slot[p] = q;
        }
    }
    for (c_int r = 0; r < m_m; ++r) {
        m_rhoSlot[r] = slot[K.rhoSlot[r]];
    }
    return 0;
}

c_int KktLdl::AllocateFactor() {
    const auto dim = static_cast<size_t>(m_dim);
    if (!m_Lp.Allocate(dim + 1) || !m_parent.Allocate(dim) || !m_lnz.Allocate(dim) ||
        !m_flag.Allocate(dim) || !m_pattern.Allocate(dim) || !m_D.Allocate(dim) ||
        !m_Dinv.Allocate(dim) || !m_Y.Allocate(dim) || !m_X.Allocate(dim)) {
        return OSQP_MEM_ALLOC_ERROR;
    }
    ldl_l_symbolic(m_dim, m_Kp.data(), m_Ki.data(), m_Lp.data(), m_parent.data(), m_lnz.data(),
                   m_flag.data(), nullptr, nullptr);
    const auto lnz = static_cast<size_t>(m_Lp[m_dim]);
    if (!m_Li.Allocate(lnz) || !m_Lx.Allocate(lnz)) {
        return OSQP_MEM_ALLOC_ERROR;
    }
    return 0;
}

KktLdl::Index KktLdl::Factor() {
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
    return positive;
}

void KktLdl::Solve(c_float* b) {
    c_float* x = m_X.data();
    for (Index k = 0; k < m_dim; ++k) {
        x[k] = b[m_perm[k]];
    }
    ldl_l_lsolve(m_dim, x, m_Lp.data(), m_Li.data(), m_Lx.data());
    for (Index k = 0; k < m_dim; ++k) {
        x[k] *= m_Dinv[k];
    }
    ldl_l_ltsolve(m_dim, x, m_Lp.data(), m_Li.data(), m_Lx.data());
    for (Index k = 0; k < m_dim; ++k) {
        b[m_perm[k]] = x[k];
    }
}

bool KktLdl::UpdateRho(const c_float* rhoInv) {
    for (c_int r = 0; r < m_m; ++r) {
        m_Kx[m_rhoSlot[r]] = -rhoInv[r];
    }
    return Factor() >= 0;
}

}  // namespace eis::qp
