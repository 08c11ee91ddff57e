/*
 * Replays a stream through the window solver and keeps each output value together with the slot of
 * the run that wrote it. SmoothStream moves the window and records; ValueAsOf later reads a slot
 * as it stood after a chosen run. Its early exit relies on runs being recorded in rising slot
 * order.
 */
#include "tools/response/SlidingWindow.h"

#include <algorithm>

namespace Response {

double SmoothedStream::ValueAsOf(size_t axis, int32_t slot, int32_t lastRunSlot) const {
    const size_t s = static_cast<size_t>(slot);
    double value = m_input[axis][s];
    for (const Write& write : m_writes[axis][s]) {  // in run order
        if (write.first > lastRunSlot) {
            break;
        }
        value = write.second;
    }
    return value;
}

SmoothedStream SmoothStream(const std::vector<std::vector<double>>& input,
                            const EISV3FrameProcess& plan, const WindowSolve& solve) {
    SmoothedStream output(input);
    const int32_t n = plan.windowNum;
    // At least 1, because a step of 0 would keep the loop on the same slot forever.
    const int32_t step = std::max(plan.calStep, 1);
    const int32_t slots = input.empty() ? 0 : static_cast<int32_t>(input[0].size());
    int32_t runCount = 0;
    for (int32_t cur = 0; cur < slots; cur += step) {
        std::vector<std::vector<double>> raw(input.size(), std::vector<double>(n, 0.0));
        for (size_t axis = 0; axis < input.size(); ++axis) {
            for (int32_t k = 0; k < n; ++k) {
                // With n = 5 and cur = 2, the indexes -2, -1, 0, 1, 2 become slots 0, 0, 0, 1, 2.
                raw[axis][k] = input[axis][std::max(cur - (n - 1 - k), 0)];
            }
        }
        const std::vector<std::vector<double>> smoothed = solve(raw, runCount++);
        for (size_t axis = 0; axis < input.size() && axis < smoothed.size(); ++axis) {
            // Samples before the horizon are not written back, so a slot keeps the value from the
            // last run that had it in its output range.
            for (int32_t k = std::max(plan.horizonNum, 0); k < n; ++k) {
                const int32_t slot = cur - (n - 1 - k);
                if (slot >= 0 && static_cast<size_t>(k) < smoothed[axis].size()) {
                    output.Record(axis, slot, cur, smoothed[axis][k]);
                }
            }
        }
    }
    return output;
}

}  // namespace Response
