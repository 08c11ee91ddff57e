// Gain and phase of the smoothed path against the measured one for a sine of one frequency: a
// stream of unit sines (one per axis) is run through the sliding window and the steady-state
// output is fitted with a sine of the same frequency.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "algo/FrameProcess.h"
#include "tools/response/SlidingWindow.h"

namespace Response {

struct StreamShape {
    EISV3FrameProcess plan;
    int32_t slotFrames = 1;  // frames per window slot: 1 for kind 1, 2 for kind 2
    int32_t delayNum = 0;    // frames between a frame's arrival and its delivery
    double fps = 30.0;
};

struct AxisResponse {
    double gain = 0.0;   // output amplitude over input amplitude
    double phase = 0.0;  // radians; negative when the output lags
};

// A fresh window solve (no state from an earlier stream) for each call.
using SolveMaker = std::function<WindowSolve()>;

std::vector<AxisResponse> ResponseAt(double hz, int32_t axes, const StreamShape& shape,
                                     const SolveMaker& makeSolve);

// Per axis, seconds: -(phase(f2) - phase(f1)) / (2 pi (f2 - f1)), the output's lag behind slow
// motion.
std::vector<double> LowFrequencyDelay(int32_t axes, const StreamShape& shape,
                                      const SolveMaker& makeSolve, double f1 = 0.1,
                                      double f2 = 0.2);

}  // namespace Response
