// The smoother's sliding window over a stream of path samples, without the frame records: every
// calStep slots the window of the newest windowNum samples (older slots than the first repeat
// it) is solved, and the solution's output range overwrites the smoothed value of its slots.
// A slot is one frame for kind 1 and two frames for kind 2.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "algo/FrameProcess.h"

namespace Response {

// One solve: the raw window per axis (index 0 oldest) in, the smoothed window per axis out. The
// solver keeps whatever it carries from one run to the next (pins, warm start).
using WindowSolve = std::function<std::vector<std::vector<double>>(
    const std::vector<std::vector<double>>& raw, int32_t runCount)>;

// The smoothed value of every slot of `input` (per axis, one value per slot), as the last run
// that covered the slot left it. Slots no run reached keep their raw value.
std::vector<std::vector<double>> SmoothStream(const std::vector<std::vector<double>>& input,
                                              const EISV3FrameProcess& plan,
                                              const WindowSolve& solve);

}  // namespace Response
