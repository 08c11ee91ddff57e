// Evaluation of the residuals (Residuals.h) of the workspace's current iterate.
#pragma once

#include "qpsolver/include/osqp.h"

struct OSQPSolverState;

namespace eis::qp {

// Evaluates the residuals of the current iterate into s.residuals; also writes info->pri_res,
// info->dua_res and info->iter = iter.
void UpdateResiduals(OSQPSolverState& s, c_int iter);

}  // namespace eis::qp
