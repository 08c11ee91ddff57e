// Back end on the reduced system: nu is eliminated, leaving the n x n positive definite
//   M = P + sigma I + A' diag(rho) A,   M x = b_x + A' diag(rho) b_z,   nu = diag(rho)(A x - b_z).
// Same solution as the KKT system; much smaller when every row of A has few entries, as in the
// path-smoothing problems. M is positive definite exactly when the KKT matrix has n positive
// pivots, so the convexity test carries over.
#pragma once

#include <cstdint>

#include "qpsolver/include/osqp.h"
#include "qpsolver/src/Buffer.h"
#include "qpsolver/src/LinearSystem.h"
#include "qpsolver/src/Pair.h"
#include "qpsolver/src/Quad.h"
#include "qpsolver/src/RhoRuns.h"
#include "qpsolver/src/RowBlocks.h"
#include "qpsolver/src/RowMajor.h"
#include "qpsolver/src/SparseLdl.h"

namespace eis::qp {

class ReducedLdl final : public LinearSystem {
  public:
    using Index = SparseLdl::Index;

    // True when the rows of A are short enough for M to stay about as sparse as P.
    static bool Suits(const csc& A);
    // A and rho must outlive the back end. Returns 0, OSQP_LINSYS_SOLVER_INIT_ERROR,
    // OSQP_NONCVX_ERROR or OSQP_MEM_ALLOC_ERROR.
    c_int Init(const csc& P, const csc& A, c_float sigma, const c_float* rho);
    // The back end holds x itself, in the solve's order (kHoldsX): Prepare takes x and q from
    // rhs, and A' diag(rho) b_z, for a step whose row pass did not leave it (a solve's first, or
    // the first after rho changed; the caller's x is current then).
    static constexpr bool kHoldsX = true;
    void Prepare(const StepRhs& rhs);
    // x~ = M^-1 (b_x + A' diag(rho) b_z) with the x and q held; rhs gives sigma only.
    const c_float* SolveX(const StepRhs& rhs);
    // x <- alpha x~ + beta x on the x held. With x given, at once, and the new x is also written
    // there and its step into dx, both in the variables' order. Without, the relaxation waits
    // for the next SolveX, which takes it in the same pass as the right-hand side (x~ stays in
    // the work vector until then; a Prepare comes only after a step that wrote x).
    void RelaxX(c_float alpha, c_float beta, c_float* x, c_float* dx);
    // The row pass: (A x)_i of the last solve into a buffer rows, then step(rows), which turns
    // them into the next step's diag(rho) b_z, then A' diag(rho) b_z from them.
    // nu_i = rho_i ((A x)_i - b_z,i).
    static constexpr bool kSolvesNu = false;
    template <typename RowStep>
    void UpdateRows(RowStep&& step);
    // The same when every row of A has one entry, in one pass over the rows: pairs(i, ax) takes
    // rows i and i + 1 with their (A x) and returns their next diag(rho) b_z, single(i, ax) a
    // last odd row.
    bool SinglesOnly() const { return m_blocks.SinglesOnly(); }
    template <typename PairStep, typename SingleStep>
    void UpdateSingleRows(PairStep&& pairs, SingleStep&& single);
#if EIS_QP_QUADS
    // The same four rows at a time while four are left, in a pass compiled for AVX2 only:
    // quads(i, ax, next) takes rows i .. i + 3 with their (A x) and puts their next diag(rho) b_z
    // into next; the rows after them go to pairs and single.
    template <typename QuadStep, typename PairStep, typename SingleStep>
    EIS_QP_QUAD_TARGET void UpdateSingleRowQuads(QuadStep&& quads, PairStep&& pairs,
                                                 SingleStep&& single);
#endif
    bool UpdateRho(const c_float* rho, const c_float* rhoInv) override;
    // Runs of equal rho over the rows, for the row pass.
    const RhoRuns& Runs() const {
        return m_runs;
    }
    // A by blocks of rows, for products in the variables' own order (Order::kMatrix).
    RowBlocks& Blocks() {
        return m_blocks;
    }

  private:
    // UpdateSingleRows from row `first` on, A' diag(rho) b_z already summed over the rows before.
    template <typename PairStep, typename SingleStep>
    void UpdateSingleRowsFrom(c_int first, PairStep&& pairs, SingleStep&& single);
    bool BuildPattern(const csc& P, c_float sigma);
    void Assemble();

    const csc* m_A = nullptr;
    const c_float* m_rho = nullptr;
    c_int m_n = 0;
    c_int m_m = 0;
    RowMajor m_rows;     // A by rows
    RowBlocks m_blocks;  // A by blocks of rows, for the step's products
    // Upper triangle of M; m_base holds P + sigma I on that pattern.
    Buffer<Index> m_Mp, m_Mi;
    Buffer<c_float> m_base, m_Mx;
    // Contribution rho_row * A.x[first] * A.x[second] to entry slot of M (32-bit indices).
    Buffer<int32_t> m_pairRow, m_pairFirst, m_pairSecond, m_pairSlot;
    Index m_pairs = 0;
    // Variable j sits at m_position[j] in the solve's order; m_original is the inverse. A' t and
    // the solution are kept in that order, so that a solve needs no permutation pass of its own.
    Buffer<int32_t> m_position, m_original;
    Buffer<c_float> m_t;       // per row: A x of the last solve, then diag(rho) b_z of the next
    Buffer<c_float> m_atb;     // A' diag(rho) b_z, in the solve's order
    Buffer<c_float> m_x, m_q;  // the iterate x and the cost q, in the solve's order
    // A relaxation of m_x by x~ left to the next SolveX.
    struct PendingRelaxation {
        bool pending = false;
        c_float alpha = 0.0;
        c_float beta = 0.0;
    } m_relax;
    RhoRuns m_runs;
    SparseLdl m_ldl;
};

template <typename RowStep>
void ReducedLdl::UpdateRows(RowStep&& step) {
    c_float* t = m_t.data();
    m_blocks.Multiply(m_ldl.Work(), t, RowBlocks::Order::kSolve);  // x of the last solve
    step(t);
    m_blocks.MultiplyTransposed(t, m_atb.data(), RowBlocks::Order::kSolve);
}

// (A x)_i = 0.0 + a_i x_c and (A' t)_c += a_i t_i in row order, as the row blocks' products
// take them.
template <typename PairStep, typename SingleStep>
void ReducedLdl::UpdateSingleRows(PairStep&& pairs, SingleStep&& single) {
    c_float* __restrict atb = m_atb.data();
    for (c_int j = 0; j < m_n; ++j) {
        atb[j] = 0.0;
    }
    UpdateSingleRowsFrom(0, pairs, single);
}

template <typename PairStep, typename SingleStep>
void ReducedLdl::UpdateSingleRowsFrom(c_int first, PairStep&& pairs, SingleStep&& single) {
    const c_float* __restrict a = m_blocks.SingleValues();
    const int32_t* __restrict col = m_blocks.SingleColumns(RowBlocks::Order::kSolve);
    const c_float* __restrict x = m_ldl.Work();
    c_float* __restrict atb = m_atb.data();
    const c_int m = m_m;
    c_int i = first;
    for (; i + 2 <= m; i += 2) {
        const int32_t c0 = col[i];
        const int32_t c1 = col[i + 1];
        const Pair ai = Load(a + i);
        const Pair next = pairs(i, Pair{0.0, 0.0} + ai * Pair{x[c0], x[c1]});
        const Pair terms = ai * next;
        atb[c0] += terms[0];
        atb[c1] += terms[1];
    }
    if (i < m) {
        atb[col[i]] += a[i] * single(i, 0.0 + a[i] * x[col[i]]);
    }
}

#if EIS_QP_QUADS
// Each lane the operations of a Pair's, the sums into A' t in row order as there.
template <typename QuadStep, typename PairStep, typename SingleStep>
EIS_QP_QUAD_TARGET void ReducedLdl::UpdateSingleRowQuads(QuadStep&& quads, PairStep&& pairs,
                                                         SingleStep&& single) {
    const c_float* __restrict a = m_blocks.SingleValues();
    const int32_t* __restrict col = m_blocks.SingleColumns(RowBlocks::Order::kSolve);
    const c_float* __restrict x = m_ldl.Work();
    c_float* __restrict atb = m_atb.data();
    for (c_int j = 0; j < m_n; ++j) {
        atb[j] = 0.0;
    }
    c_int i = 0;
    for (; i + 4 <= m_m; i += 4) {
        const int32_t c0 = col[i];
        const int32_t c1 = col[i + 1];
        const int32_t c2 = col[i + 2];
        const int32_t c3 = col[i + 3];
        const Quad ai = LoadQuad(a + i);
        const Quad ax = Quad{0.0, 0.0, 0.0, 0.0} + ai * Quad{x[c0], x[c1], x[c2], x[c3]};
        Quad next;
        quads(i, ax, next);
        const Quad terms = ai * next;
        atb[c0] += terms[0];
        atb[c1] += terms[1];
        atb[c2] += terms[2];
        atb[c3] += terms[3];
    }
    UpdateSingleRowsFrom(i, pairs, single);
}
#endif

}  // namespace eis::qp
