#include "qpsolver/src/ReducedLdl.h"

#include "qpsolver/src/CscOps.h"

namespace eis::qp {
namespace {

// Rows longer than this make M denser than the KKT matrix is worth.
constexpr c_int kMaxRowLength = 4;

}  // namespace

bool ReducedLdl::Suits(const csc& A) {
    Buffer<c_int> length;
    if (!length.Allocate(static_cast<size_t>(A.m))) {
        return false;
    }
    for (c_int k = 0; k < A.p[A.n]; ++k) {
        if (++length[A.i[k]] > kMaxRowLength) {
            return false;
        }
    }
    return true;
}

bool ReducedLdl::BuildRows(const csc& A) {
    const auto nnz = static_cast<size_t>(A.p[A.n]);
    if (!m_rowPtr.Allocate(static_cast<size_t>(m_m) + 1) || !m_rowEntry.Allocate(nnz) ||
        !m_entryCol.Allocate(nnz)) {
        return false;
    }
    for (c_int k = 0; k < A.p[A.n]; ++k) {
        ++m_rowPtr[A.i[k] + 1];
    }
    for (c_int r = 0; r < m_m; ++r) {
        m_rowPtr[r + 1] += m_rowPtr[r];
    }
    Buffer<Index> cursor;
    if (!cursor.Allocate(static_cast<size_t>(m_m))) {
        return false;
    }
    for (c_int r = 0; r < m_m; ++r) {
        cursor[r] = m_rowPtr[r];
    }
    for (c_int j = 0; j < m_n; ++j) {
        for (c_int k = A.p[j]; k < A.p[j + 1]; ++k) {
            m_rowEntry[cursor[A.i[k]]++] = k;
            m_entryCol[k] = j;
        }
    }
    return true;
}

// Column j of M gathers P's column j, the diagonal, and every variable c <= j sharing a row of A
// with j. Two passes: count, then fill with slots and pair contributions.
bool ReducedLdl::BuildPattern(const csc& P, c_float sigma) {
    const csc& A = *m_A;
    Buffer<Index> mark, slotOf;
    if (!mark.Allocate(static_cast<size_t>(m_n)) || !slotOf.Allocate(static_cast<size_t>(m_n)) ||
        !m_Mp.Allocate(static_cast<size_t>(m_n) + 1)) {
        return false;
    }
    for (int pass = 0; pass < 2; ++pass) {
        Index nnz = 0;
        m_pairs = 0;
        for (c_int j = 0; j < m_n; ++j) {
            mark[j] = -1;
        }
        for (c_int j = 0; j < m_n; ++j) {
            auto touch = [&](Index row) {
                if (mark[row] != j) {
                    mark[row] = j;
                    slotOf[row] = nnz;
                    if (pass == 1) {
                        m_Mi[nnz] = row;
                    }
                    ++nnz;
                }
                return slotOf[row];
            };
            for (c_int k = P.p[j]; k < P.p[j + 1]; ++k) {
                const Index s = touch(P.i[k]);
                if (pass == 1) {
                    m_base[s] += P.x[k];
                }
            }
            const Index diagonal = touch(j);
            if (pass == 1) {
                m_base[diagonal] += sigma;
            }
            for (c_int k = A.p[j]; k < A.p[j + 1]; ++k) {
                const c_int r = A.i[k];
                for (Index e = m_rowPtr[r]; e < m_rowPtr[r + 1]; ++e) {
                    const Index other = m_rowEntry[e];
                    if (m_entryCol[other] > j) {
                        continue;
                    }
                    const Index s = touch(m_entryCol[other]);
                    if (pass == 1) {
                        m_pairRow[m_pairs] = r;
                        m_pairFirst[m_pairs] = other;
                        m_pairSecond[m_pairs] = k;
                        m_pairSlot[m_pairs] = s;
                    }
                    ++m_pairs;
                }
            }
            m_Mp[j + 1] = nnz;
        }
        if (pass == 0) {
            const auto total = static_cast<size_t>(nnz);
            const auto pairs = static_cast<size_t>(m_pairs);
            if (!m_Mi.Allocate(total) || !m_base.Allocate(total) || !m_Mx.Allocate(total) ||
                !m_pairRow.Allocate(pairs) || !m_pairFirst.Allocate(pairs) ||
                !m_pairSecond.Allocate(pairs) || !m_pairSlot.Allocate(pairs)) {
                return false;
            }
        }
    }
    return true;
}

void ReducedLdl::Assemble() {
    const Index nnz = m_Mp[m_n];
    for (Index k = 0; k < nnz; ++k) {
        m_Mx[k] = m_base[k];
    }
    const c_float* a = m_A->x;
    for (Index k = 0; k < m_pairs; ++k) {
        m_Mx[m_pairSlot[k]] += m_rho[m_pairRow[k]] * a[m_pairFirst[k]] * a[m_pairSecond[k]];
    }
}

c_int ReducedLdl::Init(const csc& P, const csc& A, c_float sigma, const c_float* rho) {
    m_A = &A;
    m_rho = rho;
    m_n = P.n;
    m_m = A.m;
    if (!m_workN.Allocate(static_cast<size_t>(m_n)) ||
        !m_workM.Allocate(static_cast<size_t>(m_m)) || !BuildRows(A) || !BuildPattern(P, sigma)) {
        return OSQP_MEM_ALLOC_ERROR;
    }
    Assemble();
    const c_int analysed = m_ldl.Analyse(m_n, m_Mp.data(), m_Mi.data(), m_Mx.data());
    if (analysed != 0) {
        return analysed;
    }
    return m_ldl.Factor() < static_cast<Index>(m_n) ? OSQP_NONCVX_ERROR : 0;
}

bool ReducedLdl::UpdateRho(const c_float* rho, const c_float* /*rhoInv*/) {
    m_rho = rho;
    Assemble();
    for (Index k = 0; k < m_Mp[m_n]; ++k) {
        m_ldl.SetValue(k, m_Mx[k]);
    }
    return m_ldl.Factor() >= 0;
}

void ReducedLdl::Solve(c_float* b) {
    c_float* bz = b + m_n;
    c_float* x = m_workN.data();
    c_float* t = m_workM.data();
    for (c_int r = 0; r < m_m; ++r) {
        t[r] = m_rho[r] * bz[r];
    }
    MatTransVec(*m_A, t, x);
    for (c_int j = 0; j < m_n; ++j) {
        x[j] += b[j];
    }
    m_ldl.Solve(x);
    MatVec(*m_A, x, t);
    for (c_int j = 0; j < m_n; ++j) {
        b[j] = x[j];
    }
    for (c_int r = 0; r < m_m; ++r) {
        bz[r] = m_rho[r] * (t[r] - bz[r]);
    }
}

}  // namespace eis::qp
