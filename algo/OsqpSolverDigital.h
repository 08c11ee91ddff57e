// The solve of one axis of the digital path: the problem handed to the QP solver from a cold
// start, with a high iteration limit; no history is kept between runs.
#pragma once

#include <cstdint>

#include "algo/ConstraintsMatrix.h"
#include "algo/FrameProcess.h"
#include "algo/NdimArray.h"
#include "osqp.h"

// Status of a feature solve (the solver's "unsolved") without a usable solution: the solver refused
// the set-up, or its solution is not finite while its own status claims success.
constexpr int32_t kDigitalUnsolved = -10;

class OsqpSolverDigital {
  public:
    // The smoothed translation as a 1 x n row (n = windowNum), `status` the solver's status.
    // An empty row when there is no usable solution: the set-up was refused (one error line;
    // status kDigitalUnsolved), the solve failed (status -3 or below: infeasible, non-convex,
    // interrupted, unsolved), it was approximately infeasible (3 or 4: status kDigitalUnsolved),
    // or the solution holds a value that is not finite although the status claims success
    // (status kDigitalUnsolved). The iteration limit (-2) still gives a usable row. Without a row
    // the caller continues its previous path within the margins.
    kolm::NdimArray<double> OsqpRunDig(const kolm::NdimArray<double>& P,
                                       const kolm::NdimArray<double>& q,
                                       const ConstraintsMatrix& inequality,
                                       const ConstraintsMatrix& equality,
                                       const EISV3FrameProcess& frameProcess, int32_t& status);
};

// The row of a finished solve of n values with the solver's status, as OsqpRunDig returns it:
// `x` copied when the solve gave a usable solution, else an empty row and `status` set as above.
kolm::NdimArray<double> DigitalRowOfSolve(const c_float* x, int32_t n, c_int solverStatus,
                                          int32_t& status);
