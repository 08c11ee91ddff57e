#include "qpsolver/src/ReducedLdl.h"

#include <limits>

#include "qpsolver/src/Quad.h"

namespace eis::qp {
namespace {

// Rows longer than this make M denser than the KKT matrix is worth.
constexpr c_int kMaxRowLength = 4;

// The right-hand side of a solve, w <- atb + (sigma x - q); RelaxAndFormRhs first takes the
// relaxation x <- alpha w + beta x left pending (w holding x~ until then). Element by element, so
// that any vector width gives the same bits.
struct RhsArrays {
    const c_float* __restrict atb;
    const c_float* __restrict q;
    c_float* __restrict x;
    c_float* __restrict w;
    c_int n;
};

inline void FormRhs(const RhsArrays& r, c_float sigma) {
    for (c_int k = 0; k < r.n; ++k) {
        r.w[k] = r.atb[k] + (sigma * r.x[k] - r.q[k]);
    }
}

inline void RelaxAndFormRhs(const RhsArrays& r, c_float sigma, c_float alpha, c_float beta) {
    for (c_int k = 0; k < r.n; ++k) {
        const c_float next = alpha * r.w[k] + beta * r.x[k];
        r.x[k] = next;
        r.w[k] = r.atb[k] + (sigma * next - r.q[k]);
    }
}

#if EIS_QP_QUADS
// The same compiled for AVX2: four values at a time.
EIS_QP_QUAD_PASS void FormRhsQuads(const RhsArrays& r, c_float sigma) {
    FormRhs(r, sigma);
}

EIS_QP_QUAD_PASS void RelaxAndFormRhsQuads(const RhsArrays& r, c_float sigma, c_float alpha,
                                           c_float beta) {
    RelaxAndFormRhs(r, sigma, alpha, beta);
}
#endif

// The right-hand side of a solve, x relaxed first when `relax`; four values at a time when
// `quads` (the row blocks' choice).
void FormStepRhs(const RhsArrays& r, c_float sigma, bool relax, c_float alpha, c_float beta,
                 [[maybe_unused]] bool quads) {
#if EIS_QP_QUADS
    if (quads) {
        if (relax) {
            RelaxAndFormRhsQuads(r, sigma, alpha, beta);
        } else {
            FormRhsQuads(r, sigma);
        }
        return;
    }
#endif
    if (relax) {
        RelaxAndFormRhs(r, sigma, alpha, beta);
    } else {
        FormRhs(r, sigma);
    }
}

}  // namespace

// Counts entries per row and stops at the first row that reaches five. The counting needs zeroed
// memory from Allocate, and a failed allocation also answers false.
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

// Column j of M gathers P's column j, the diagonal, and every variable c <= j sharing a row of A
// with j. Two passes: count, then fill with slots and pair contributions.
bool ReducedLdl::BuildPattern(const csc& P, c_float sigma) {
    const csc& A = *m_A;
    Buffer<Index> mark, slotOf;
    if (!mark.Allocate(static_cast<size_t>(m_n)) || !slotOf.Allocate(static_cast<size_t>(m_n)) ||
        !m_Mp.Allocate(static_cast<size_t>(m_n) + 1)) {
        return false;
    }
    // Both passes must walk the entries identically: the slots numbered while filling have to
    // match the sizes counted before.
    for (int pass = 0; pass < 2; ++pass) {
        Index nnz = 0;
        m_pairs = 0;
        // Marks left by the counting pass would make entries look already placed in the filling
        // pass.
        for (c_int j = 0; j < m_n; ++j) {
            mark[j] = -1;
        }
        for (c_int j = 0; j < m_n; ++j) {
            // Returns the slot of (row, j), opening one on first contact, so that P, sigma and the
            // row products share one entry. Rows within a column therefore stand in order of first
            // contact, not sorted.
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
            // P's entries are taken unfiltered, so P must hold its upper triangle only.
            for (c_int k = P.p[j]; k < P.p[j + 1]; ++k) {
                const Index s = touch(P.i[k]);
                if (pass == 1) {
                    m_base[s] += P.x[k];
                }
            }
            // The diagonal gets a slot even where P has no entry there, since sigma needs one.
            const Index diagonal = touch(j);
            if (pass == 1) {
                m_base[diagonal] += sigma;
            }
            // A row with entries in columns 2 and 5 gives pair (2,2) at j = 2, then (2,5) and
            // (5,5) at j = 5. Skipping other > j keeps the mirrored (5,2) out.
            for (c_int k = A.p[j]; k < A.p[j + 1]; ++k) {
                const c_int r = A.i[k];
                for (c_int e = m_rows.Begin(r); e < m_rows.End(r); ++e) {
                    const c_int other = m_rows.Column(e);
                    if (other > j) {
                        continue;
                    }
                    const Index s = touch(other);
                    if (pass == 1) {
                        m_pairRow[m_pairs] = static_cast<int32_t>(r);
                        m_pairFirst[m_pairs] = static_cast<int32_t>(m_rows.Entry(e));
                        m_pairSecond[m_pairs] = static_cast<int32_t>(k);
                        m_pairSlot[m_pairs] = static_cast<int32_t>(s);
                    }
                    ++m_pairs;
                }
            }
            m_Mp[j + 1] = nnz;
        }
        if (pass == 0) {
            const auto total = static_cast<size_t>(nnz);
            const auto pairs = static_cast<size_t>(m_pairs);
            constexpr Index kMost = std::numeric_limits<int32_t>::max();
            // Checked before the filling pass, which narrows slots and entry numbers of A to
            // int32_t.
            if (nnz >= kMost || m_pairs >= kMost || A.p[A.n] >= kMost) {
                return false;  // the pair lists hold 32-bit indices
            }
            if (!m_Mi.Allocate(total) || !m_base.Allocate(total) || !m_Mx.Allocate(total) ||
                !m_pairRow.Allocate(pairs) || !m_pairFirst.Allocate(pairs) ||
                !m_pairSecond.Allocate(pairs) || !m_pairSlot.Allocate(pairs)) {
                return false;
            }
        }
    }
    return true;
}

// Starts again from P + sigma I, so nothing of an earlier rho remains. A row with rho 0.1 and
// values 2 and 3 adds 0.4 and 0.9 to two diagonal entries and 0.6 to the one off the diagonal.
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
    // The order matters: the blocks and the pattern both read m_rows. A row too wide for a block
    // or a count beyond 32 bits also ends in the memory error.
    if (!m_position.Allocate(static_cast<size_t>(m_n)) ||
        !m_original.Allocate(static_cast<size_t>(m_n)) ||
        !m_atb.Allocate(static_cast<size_t>(m_n)) || !m_x.Allocate(static_cast<size_t>(m_n)) ||
        !m_q.Allocate(static_cast<size_t>(m_n)) || !m_t.Allocate(static_cast<size_t>(m_m)) ||
        !m_rows.Build(A) || !m_blocks.Build(A, m_rows) || !m_runs.Allocate(m_m) ||
        !BuildPattern(P, sigma)) {
        return OSQP_MEM_ALLOC_ERROR;
    }
    Assemble();
    m_runs.Update(rho, m_m);
    const c_int analysed = m_ldl.Analyse(m_n, m_Mp.data(), m_Mi.data(), m_Mx.data());
    if (analysed != 0) {
        return analysed;
    }
    // M is positive definite only if all n pivots are positive; a negative result from Factor is
    // caught here too.
    if (m_ldl.Factor() < static_cast<Index>(m_n)) {
        return OSQP_NONCVX_ERROR;
    }
    // From here on the back end works in the solve's order of the variables.
    for (c_int j = 0; j < m_n; ++j) {
        const auto k = static_cast<int32_t>(m_ldl.PositionOf(j));
        m_position[j] = k;
        m_original[k] = static_cast<int32_t>(j);
    }
    // Products with Order::kSolve need these renumbered columns, so no step may run before this.
    m_blocks.Renumber(m_position.data());
    return 0;
}

// The pattern does not depend on rho, so the analysis is kept and only values change. m_atb still
// belongs to the old rho afterwards; Prepare must run before the next SolveX.
bool ReducedLdl::UpdateRho(const c_float* rho, const c_float* /*rhoInv*/) {
    m_rho = rho;
    m_runs.Update(rho, m_m);
    Assemble();
    for (Index k = 0; k < m_Mp[m_n]; ++k) {
        m_ldl.SetValue(k, m_Mx[k]);
    }
    return m_ldl.Factor() >= 0;
}

void ReducedLdl::Prepare(const StepRhs& rhs) {
    for (c_int k = 0; k < m_n; ++k) {
        m_x[k] = rhs.xPrev[m_original[k]];
        m_q[k] = rhs.q[m_original[k]];
    }
    c_float* t = m_t.data();
    for (c_int i = 0; i < m_m; ++i) {
        t[i] = m_rho[i] * rhs.zPrev[i] - rhs.y[i];  // rho_i (z_i - y_i / rho_i)
    }
    m_blocks.MultiplyTransposed(t, m_atb.data(), RowBlocks::Order::kSolve);
}

const c_float* ReducedLdl::SolveX(const StepRhs& rhs) {
    // The work vector holds x~ of the last solve, for a pending relaxation.
    const RhsArrays r{m_atb.data(), m_q.data(), m_x.data(), m_ldl.Work(), m_n};
    FormStepRhs(r, rhs.sigma, m_relax.pending, m_relax.alpha, m_relax.beta, m_blocks.Quads());
    m_relax.pending = false;
    m_ldl.SolvePermuted(r.w);
    return r.w;
}

void ReducedLdl::RelaxX(c_float alpha, c_float beta, c_float* x, c_float* dx) {
    if (x == nullptr) {
        m_relax = PendingRelaxation{true, alpha, beta};
        return;
    }
    const c_float* __restrict xt = m_ldl.Work();
    c_float* __restrict held = m_x.data();
    for (c_int k = 0; k < m_n; ++k) {
        const c_float next = alpha * xt[k] + beta * held[k];
        const int32_t j = m_original[k];
        // The step needs the old x, so it is taken before held[k] is overwritten.
        dx[j] = next - held[k];
        x[j] = next;
        held[k] = next;
    }
}

}  // namespace eis::qp
