// Primal and dual residuals of the current iterate, in the units the termination test uses,
// plus the scaled-space ratios that drive the rho adaptation.
#pragma once

#include "qpsolver/include/osqp.h"

struct OSQPSolverState;

namespace eis::qp {

struct Residuals {
    c_float prim = 0.0;     // |Ax - z|
    c_float primRef = 0.0;  // max(|z|, |Ax|): scale of the relative primal tolerance
    c_float dual = 0.0;     // |Px + q + A'y|
    c_float dualRef = 0.0;  // max(|q|, |A'y|, |Px|)
    // The same four in scaled space, for the rho estimate.
    c_float primScaled = 0.0;
    c_float primRefScaled = 0.0;
    c_float dualScaled = 0.0;
    c_float dualRefScaled = 0.0;
};

// Evaluates the residuals of the current iterate; also writes info->pri_res, info->dua_res and
// info->iter = iter.
void UpdateResiduals(OSQPSolverState& s, c_int iter);

}  // namespace eis::qp
