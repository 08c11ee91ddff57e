// Termination test on the last residuals: optimality, infeasibility certificates, divergence.
#pragma once

#include "qpsolver/include/osqp.h"

struct OSQPSolverState;

namespace eis::qp {

// Sets the status and objective and returns true when the solve is over. With approximate, all
// tolerances are relaxed tenfold and the "inaccurate" outcomes are reported.
bool CheckTermination(OSQPSolverState& s, bool approximate);

// Certificates from the last iteration's steps (delta y, delta x). On success the certificate is
// converted to user units in place.
bool IsPrimalInfeasible(OSQPSolverState& s, c_float eps);
bool IsDualInfeasible(OSQPSolverState& s, c_float eps);

}  // namespace eis::qp
