// The smoother's sliding window over a stream of path samples, without the frame records: every
// calStep slots the window of the newest windowNum samples (older slots than the first repeat
// it) is solved, and the solution's output range overwrites the smoothed value of its slots.
// A slot is one frame for kind 1 and two frames for kind 2.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "algo/FrameProcess.h"

namespace Response {

// One solve: the raw window per axis (index 0 oldest) in, the smoothed window per axis out. The
// solver keeps whatever it carries from one run to the next (pins, warm start).
using WindowSolve = std::function<std::vector<std::vector<double>>(
    const std::vector<std::vector<double>>& raw, int32_t runCount)>;

// Every value each run wrote, so that a slot's value can be read as a frame delivered at a
// given time saw it.
class SmoothedStream {
  public:
    SmoothedStream(const std::vector<std::vector<double>>& input) : m_input(input) {
        m_writes.assign(input.size(),
                        std::vector<std::vector<Write>>(input.empty() ? 0 : input[0].size()));
    }
    void Record(size_t axis, int32_t slot, int32_t runSlot, double value) {
        m_writes[axis][static_cast<size_t>(slot)].push_back({runSlot, value});
    }
    // The slot's value after the runs up to and including the one at `lastRunSlot`; the raw
    // value when none of them reached it.
    double ValueAsOf(size_t axis, int32_t slot, int32_t lastRunSlot) const;

  private:
    using Write = std::pair<int32_t, double>;  // (slot of the run, value)
    std::vector<std::vector<double>> m_input;
    std::vector<std::vector<std::vector<Write>>> m_writes;
};

// Runs the window over all slots of `input` (per axis, one value per slot); runs happen at the
// slots that are multiples of calStep.
SmoothedStream SmoothStream(const std::vector<std::vector<double>>& input,
                            const EISV3FrameProcess& plan, const WindowSolve& solve);

}  // namespace Response
