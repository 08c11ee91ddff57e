// Per-row ADMM step sizes and their adaptation to the primal/dual residual balance.
#pragma once

#include "qpsolver/include/osqp.h"

struct OSQPSolverState;

namespace eis::qp {

c_float ClampRho(c_float rho);
// Classifies the rows from the scaled bounds (loose, inequality, equality) and fills the rho
// vectors from settings.rho.
void ClassifyRows(OSQPSolverState& s);
// rho * sqrt(primal ratio / dual ratio) from the last residuals, clamped.
c_float EstimateRho(const OSQPSolverState& s);
// Records the estimate in info->rho_estimate and switches to it when it differs from the current
// rho by more than the tolerance factor. False when the refactorisation failed.
bool AdaptRho(OSQPSolverState& s);

}  // namespace eis::qp
