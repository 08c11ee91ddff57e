// Primal and dual residuals of the current iterate, in the units the termination test uses,
// plus the scaled-space ratios that drive the rho adaptation. The workspace holds one; they are
// evaluated by UpdateResiduals (ResidualUpdate.h).
#pragma once

#include "qpsolver/include/osqp.h"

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

}  // namespace eis::qp
