/*
 * Solves the linear system of each ADMM step through an LDL factorisation of the KKT matrix [P +
 * sigma I, A'; A, -diag(1/rho)]. Init assembles the upper triangle, analyses it and factors it;
 * SolveX then needs only a right-hand side and a solve. The positions of the -1/rho entries are
 * kept, so UpdateRho rewrites those values and factors again without repeating assembly or
 * analysis.
 */
#include "qpsolver/src/KktLdl.h"

namespace eis::qp {
namespace {

using Index = SparseLdl::Index;

// Upper triangle of the KKT matrix in natural order.
struct UpperKkt {
    Buffer<Index> p, i;
    Buffer<c_float> x;
    Buffer<Index> rhoSlot;
};

// Sizes must match what BuildUpperKkt writes, including a slot for a diagonal that P lacks: column
// 2 holding only rows 0 and 1 counts 3.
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
        // Rows of an upper-triangular column j are at most j, so appending the missing diagonal
        // last keeps sorted rows sorted.
        if (!hasDiagonal) {
            K.i[q] = j;
            K.x[q] = sigma;
        }
    }
    // count[] becomes the fill cursor of each constraint column.
    for (c_int r = 0; r < m; ++r) {
        count[n + r] = K.p[n + r];
    }
    // Visiting the variables in increasing j is what leaves each constraint column's rows sorted.
    for (c_int j = 0; j < n; ++j) {
        for (c_int p = A.p[j]; p < A.p[j + 1]; ++p) {
            const Index q = count[n + A.i[p]]++;
            K.i[q] = j;
            K.x[q] = A.x[p];
        }
    }
    // Each cursor now stands on its column's last slot, the one reserved for the diagonal. A
    // column starting at 7 with two entries of A has its cursor at 9.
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
    UpperKkt K;
    if (!BuildUpperKkt(P, A, sigma, rhoInv, K) || !m_rhoSlot.Allocate(static_cast<size_t>(m_m)) ||
        !m_b.Allocate(static_cast<size_t>(m_n + m_m))) {
        return OSQP_MEM_ALLOC_ERROR;
    }
    // K dies with this call, so the slots needed by UpdateRho are copied out.
    for (c_int r = 0; r < m_m; ++r) {
        m_rhoSlot[r] = K.rhoSlot[r];
    }
    const c_int analysed = m_ldl.Analyse(P.n + A.m, K.p.data(), K.i.data(), K.x.data());
    if (analysed != 0) {
        return analysed;
    }
    // With a convex P the matrix has n positive and m negative pivots; a result below n is
    // therefore reported as non-convex.
    return m_ldl.Factor() < static_cast<SparseLdl::Index>(P.n) ? OSQP_NONCVX_ERROR : 0;
}

// Returns a pointer into m_b, with x in the first n entries; the next call overwrites it.
const c_float* KktLdl::SolveX(const StepRhs& rhs) {
    c_float* b = m_b.data();
    for (c_int j = 0; j < m_n; ++j) {
        b[j] = rhs.sigma * rhs.xPrev[j] - rhs.q[j];
    }
    for (c_int i = 0; i < m_m; ++i) {
        // Eliminating the step's z leaves z - y / rho on the constraint rows.
        b[m_n + i] = rhs.zPrev[i] - rhs.rhoInv[i] * rhs.y[i];
    }
    m_ldl.Solve(b);
    return b;
}

bool KktLdl::UpdateRho(const c_float* /*rho*/, const c_float* rhoInv) {
    for (c_int r = 0; r < m_m; ++r) {
        m_ldl.SetValue(m_rhoSlot[r], -rhoInv[r]);
    }
    return m_ldl.Factor() >= 0;
}

}  // namespace eis::qp
