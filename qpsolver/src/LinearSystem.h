// The linear system of one ADMM step,
//   [P + sigma I   A'          ] [x ]   [b_x]
//   [A             -diag(1/rho)] [nu] = [b_z],   b_x = sigma x_prev - q,  b_z = z_prev - y / rho,
// behind an interface so that a back end can exploit the problem structure. Besides the virtual
// rho update, every back end offers what the step is compiled against:
//   const c_float* SolveX(const StepRhs&)  solves; returns x (n entries, valid until the next call)
//   c_float* RowSource()                   per row, nu_i of that solution (kSolvesNu) or (A x)_i,
//                                          from which nu_i = rho_i ((A x)_i - b_z,i)
// so that the step's row pass takes nu without a pass of its own. A back end without kSolvesNu
// reads diag(rho) b_z from RowSource() as well: the row pass leaves it there for the next step,
// and PrepareRowRhs(const StepRhs&) fills it when the iterates or rho changed in between.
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
