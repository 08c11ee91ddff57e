// LDL' of a symmetric matrix given by its upper triangle: an ordering (the matrix's own when it
// fills nothing, a band order when its factor is a narrow band not much larger than AMD's, else
// AMD's) and the elimination tree once, numeric factorisations as often as the values change.
#pragma once

#include <suitesparse/SuiteSparse_config.h>

#include <cstdint>

#include "qpsolver/include/osqp.h"
#include "qpsolver/src/Buffer.h"
#include "qpsolver/src/LdlNumeric.h"
#include "qpsolver/src/Substitution.h"

namespace eis::qp {

class SparseLdl {
  public:
    using Index = SuiteSparse_long;

    // Orders and analyses the dim x dim upper triangle (p, i, x); every column must hold its
    // diagonal. The ordering, elimination tree, the factorisation's row order and the
    // substitutions' lay-out of the pattern this thread analysed last are recalled instead when
    // (p, i) is that pattern. Returns 0,
    // OSQP_LINSYS_SOLVER_INIT_ERROR or OSQP_MEM_ALLOC_ERROR.
    c_int Analyse(Index dim, const Index* p, const Index* i, const c_float* x);
    // Value of entry k of the matrix passed to Analyse (in its storage order).
    void SetValue(Index k, c_float v) { m_Kx[m_slot[k]] = v; }
    // Numeric factorisation; the number of positive pivots, or -1 on a zero pivot.
    Index Factor();
    // Overwrites b with the solution of K x = b.
    void Solve(c_float* b);
    // The same on a vector already in the solve's own order (entry k of the original vector at
    // position PositionOf(k)), which lets a caller fuse the permutations into its own passes.
    // Both need a successful Factor first.
    void SolvePermuted(c_float* x) const;
    Index PositionOf(Index k) const { return m_place[k]; }
    // Work vector of dim entries for SolvePermuted.
    c_float* Work() { return m_X.data(); }

  private:
    // Analyse without the recalled analysis: the ordering chosen, then the symbolic factorisation.
    c_int AnalyseAfresh(Index dim, const Index* p, const Index* i, const c_float* x);
    // The matrix in the order m_perm gives; natural: m_perm is the identity.
    c_int Permute(const Index* p, const Index* i, const c_float* x, bool natural);
    // treeKnown: m_parent and m_lnz already hold the symbolic factorisation's tree and counts.
    c_int AllocateFactor(bool treeKnown);
    // m_place from the laid-out substitution.
    void PlaceEntries();
    LdlOrder Order() const;
    // The row order of a recalled analysis, and L's row indices from it.
    void RecallRowOrder(const LdlOrder& order);

    Index m_dim = 0;
    // Permuted upper triangle; columns keep the visiting order of the original columns.
    Buffer<Index> m_Kp, m_Ki;
    Buffer<c_float> m_Kx;
    Buffer<Index> m_perm;  // perm[k] = original index at position k
    Buffer<Index> m_pinv;  // pinv[perm[k]] = k
    Buffer<Index> m_slot;  // original entry -> position in m_Kx
    Buffer<Index> m_Lp, m_Li, m_parent, m_lnz, m_flag;
    Buffer<Index> m_place;  // original index -> position in the substitutions' vector
    Buffer<int32_t> m_orderPtr, m_orderCol, m_orderSlot;  // the factorisation's LdlOrder
    Buffer<c_float> m_Lx, m_D, m_Y, m_X;
    Substitution m_substitution;  // laid out (or recalled) by Analyse
    bool m_natural = false;       // the matrix's own order: entries not permuted
};

}  // namespace eis::qp
