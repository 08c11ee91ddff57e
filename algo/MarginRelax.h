// Smoothing that fades out where the crop margin binds: frames whose correction in the previous
// solution used most of their margin get a stronger pull towards the measured path in this
// run's objective, so the path follows the camera a little before the margin stops it instead
// of running into it at full smoothing.
#pragma once

#include <cstdint>
#include <vector>

#include "algo/MarginClamp.h"
#include "algo/OsqpProblem.h"

// Extra pull towards the measured path at full margin use, as a multiple of the axis's own
// fidelity weight (a_k wr_k).
constexpr double kRelaxGain = 20.0;

// Whether `start` asks for relaxing: strictly between 0 and 1.
inline bool RelaxesAt(float start) {
    return start > 0.0f && start < 1.0f;
}

// Adds, for window frame j of axis k, e = kRelaxGain fidelity[k] s^2 with
// s = clamp((use_j - start) / (1 - start), 0, 1) to the objective's fidelity term:
// 2e on P's diagonal, -2e raw on q. use_j is the margin use of `previous` (the previous solution
// on this window) under the problem's own inequality rows. Frames below `start` (and everything,
// when `start` is outside (0, 1) or the shapes do not fit) are left bit for bit. Returns the
// number of frames pulled.
int32_t RelaxTowardsMeasured(OsqpProblem& problem, const std::vector<double>& previous,
                             const std::vector<double>& raw, const double fidelity[3], int32_t n,
                             float start);
