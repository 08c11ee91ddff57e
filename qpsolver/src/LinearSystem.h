// The linear system of one ADMM step,
//   [P + sigma I   A'          ] [x ]   [b_x]
//   [A             -diag(1/rho)] [nu] = [b_z],   b_x = sigma x_prev - q,  b_z = z_prev - y / rho,
// behind an interface so that a back end can exploit the problem structure. Besides the virtual
// rho update, every back end offers what the step is compiled against:
//   const c_float* SolveX(const StepRhs&)   solves; returns x~ (valid until the next call)
//   kHoldsX                                 where x lives between steps:
//     false  in the caller's x, which the step relaxes with the x~ SolveX returns;
//     true   in the back end, in its own order: RelaxX(alpha, beta, x, dx) relaxes it and,
//            when the step publishes, writes it and its step to x and dx (x~ is not returned
//            in the variables' order then).
//   kSolvesNu                               how the row pass gets each row's z~:
//     true   c_float* RowSource() holds nu_i of the solution (z~ = b_z + nu / rho);
//     false  UpdateRows(step) hands the row pass (A x)_i, which is z~, and takes back the next
//            step's diag(rho) b_z; Prepare(const StepRhs&) computes what the back end keeps of
//            it (and the x it holds) when the iterates or rho changed in between.
#pragma once

#include "qpsolver/include/osqp.h"

namespace eis::qp {

// What b_x and b_z are made of.
struct StepRhs {
    const c_float* xPrev;
    const c_float* zPrev;
    const c_float* y;
    const c_float* q;
    const c_float* rhoInv;
    c_float sigma;
};

class LinearSystem {
  public:
    virtual ~LinearSystem() = default;
    // New rho and 1/rho per row (arrays owned by the caller, alive as long as the system);
    // refactorises. False when the factorisation hits a zero pivot.
    virtual bool UpdateRho(const c_float* rho, const c_float* rhoInv) = 0;
};

}  // namespace eis::qp
