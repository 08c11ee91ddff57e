// Back end on the full quasi-definite KKT matrix (n + m): LDL' with n positive and m negative
// pivots. Works for any sparsity; the reference choice.
#pragma once

#include <cstdint>

#include "qpsolver/include/osqp.h"
#include "qpsolver/src/Buffer.h"
#include "qpsolver/src/LinearSystem.h"
#include "qpsolver/src/SparseLdl.h"

namespace eis::qp {

class KktLdl final : public LinearSystem {
  public:
    // Returns 0, OSQP_LINSYS_SOLVER_INIT_ERROR, OSQP_NONCVX_ERROR (fewer than n positive pivots)
    // or OSQP_MEM_ALLOC_ERROR.
    c_int Init(const csc& P, const csc& A, c_float sigma, const c_float* rhoInv);
    const c_float* SolveX(const StepRhs& rhs);
    static constexpr bool kHoldsX = false;  // x~ is returned in the variables' order
    // nu of the last solve.
    static constexpr bool kSolvesNu = true;
    c_float* RowSource() { return m_b.data() + m_n; }
    bool UpdateRho(const c_float* rho, const c_float* rhoInv) override;

  private:
    c_int m_n = 0;
    c_int m_m = 0;
    Buffer<c_float> m_b;  // [b_x; b_z], overwritten by [x; nu]
    SparseLdl m_ldl;
    Buffer<SparseLdl::Index> m_rhoSlot;  // entry of the -1/rho_i diagonal
};

}  // namespace eis::qp
