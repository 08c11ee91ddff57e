// One run's path-smoothing solve: the compressed problem handed to the QP solver with fixed
// settings and a warm start from the previous run, the fallbacks of a failed solve, and the
// output shaping of the blended and panning cases.
//
// Thread-safety: one solver per algorithm object; runs of one algorithm never overlap, so the
// histories need no lock.
#pragma once

#include <cstdint>
#include <vector>

#include "algo/FrameProcess.h"
#include "algo/GypArryDataTag.h"
#include "algo/MarginClamp.h"
#include "algo/NdimArray.h"
#include "algo/OsqpProblem.h"
#include "osqp.h"

// The largest problem the histories hold: 3n <= kSolverCapacity.
constexpr int32_t kSolverCapacity = 500;

// Panning flags of the newest frame written back by the previous run.
struct PanningFlags {
    bool rotX = false;  // acts on the Y block
    bool rotY = false;  // acts on the X block
};

class OsqpSolver {
  public:
    // Smoothed path of the window as a 1 x 3n row (X block, Y block, Z block); n = windowNum.
    // `status` receives the solver's status unless the set-up was refused. A window of more
    // than kSolverCapacity / 3 frames (or none) gives an empty row and leaves everything as it
    // was. The problem's arrays are handed to the solver in place.
    kolm::NdimArray<double> OsqpRun(OsqpProblem& problem, const EISV3FrameProcess& frameProcess,
                                    int32_t runCount, const GypArryDataTag& rawPath,
                                    int32_t& status, PanningFlags panning);

    // The path of a finished solve, its fallback when the solve failed (IsFailedSolve, a
    // solution that is not finite, or the iteration limit on a step of three frames or more),
    // and the histories shifted for the next run. `solution` holds 3n values; OsqpRun hands over
    // the solver's and the problem's inequality rows, and the result is what OsqpRun returns.
    kolm::NdimArray<double> PathFromSolve(const c_float* solution, c_int solverStatus,
                                          const std::vector<double>& raw,
                                          const EISV3FrameProcess& frameProcess,
                                          PanningFlags panning, const WindowInequality& margins);

    const double* History() const { return m_history; }
    const double* WarmStart() const { return m_warmStartX; }

  private:
    // The path of a solve (or, when it failed, the previous path continued and clamped into
    // the margins) and the histories shifted for the next run.
    kolm::NdimArray<double> PathAfterSolve(const double* solution, bool failed,
                                           const std::vector<double>& raw,
                                           const EISV3FrameProcess& frameProcess,
                                           const WindowInequality& margins);
    // Step of a failed solve with calStep 0 or 1: the previous path moved by the raw step.
    void ContinueHistory(double* x, const double* raw, int32_t n, int32_t horizon,
                         int32_t steps) const;
    // Both histories move by `steps` to line up with the next window.
    void ShiftHistories(const double* x, const double* raw, bool failed, int32_t n, int32_t steps);

    double m_history[kSolverCapacity] = {};
    double m_warmStartX[kSolverCapacity] = {};
};

// A solve whose x is no path: infeasible, interrupted, non-convex or unsolved (status -3 and
// below) and approximately infeasible (3 and 4). The solver fills such an x with OSQP_NAN, which in
// this interface is the finite 2143289344.0, so the status decides, not the values. The iteration
// limit (-2) and the (inaccurately) solved statuses give a usable path.
bool IsFailedSolve(c_int solverStatus);

// Blend of the result towards the raw path per block (weights 0.91, 0.89, 0.94 for X, Y, Z),
// after the panning correction of the newest value when the solve did not fail.
void BlendWithRaw(kolm::NdimArray<double>& result, const double* raw, int32_t n, bool solved,
                  PanningFlags panning);

// The solver settings of every run: the defaults with max_iter 3000, eps_abs and eps_rel 1e-5,
// eps_prim_inf 1e-4 and verbose 1 (the solver prints nothing). The defaults are timed in the name
// of `function`, the solve that sets up.
void FixedSolveSettings(OSQPSettings& settings, const char* function);
