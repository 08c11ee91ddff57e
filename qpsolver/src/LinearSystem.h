// The linear system of one ADMM step,
//   [P + sigma I   A'          ] [x ]   [b_x]
//   [A             -diag(1/rho)] [nu] = [b_z],
// behind an interface so that a back end can exploit the problem structure.
#pragma once

#include "qpsolver/include/osqp.h"

namespace eis::qp {

class LinearSystem {
  public:
    virtual ~LinearSystem() = default;
    // Overwrites b (n + m entries) with the solution [x; nu].
    virtual void Solve(c_float* b) = 0;
    // New rho and 1/rho per row (arrays owned by the caller, alive as long as the system);
    // refactorises. False when the factorisation hits a zero pivot.
    virtual bool UpdateRho(const c_float* rho, const c_float* rhoInv) = 0;
};

}  // namespace eis::qp
