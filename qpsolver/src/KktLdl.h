// Sparse LDL' back end: the quasi-definite KKT matrix (upper triangle) ordered once by AMD, its
// elimination tree computed once, and a numeric factorisation per rho.
#pragma once

#include <suitesparse/SuiteSparse_config.h>

#include "qpsolver/include/osqp.h"
#include "qpsolver/src/Buffer.h"
#include "qpsolver/src/LinearSystem.h"

namespace eis::qp {

class KktLdl final : public LinearSystem {
  public:
    // Returns 0, OSQP_LINSYS_SOLVER_INIT_ERROR, OSQP_NONCVX_ERROR (fewer than n positive pivots)
    // or OSQP_MEM_ALLOC_ERROR.
    c_int Init(const csc& P, const csc& A, c_float sigma, const c_float* rhoInv);
    void Solve(c_float* b) override;
    bool UpdateRho(const c_float* rhoInv) override;

  private:
    using Index = SuiteSparse_long;

    c_int BuildOrdered(const csc& P, const csc& A, c_float sigma, const c_float* rhoInv);
    c_int AllocateFactor();
    // Numeric factorisation; returns the number of positive pivots, or -1 on a zero pivot.
    Index Factor();

    c_int m_n = 0;
    c_int m_m = 0;
    Index m_dim = 0;
    // Permuted upper triangle; columns keep the visiting order of the original columns.
    Buffer<Index> m_Kp, m_Ki;
    Buffer<c_float> m_Kx;
    Buffer<Index> m_perm;     // perm[k] = original index at position k
    Buffer<Index> m_rhoSlot;  // slot of the -1/rho_i diagonal in m_Kx
    Buffer<Index> m_Lp, m_Li, m_parent, m_lnz, m_flag, m_pattern;
    Buffer<c_float> m_Lx, m_D, m_Dinv, m_Y, m_X;
};

}  // namespace eis::qp
