// Geometry of the sliding smoothing window and the frame-delay plan it comes from.
#pragma once

#include <cstdint>

// Window indexes run from 0 (oldest) to windowNum-1 (newest). Indexes horizonNum .. n-1 are
// written back to frames; the historyNum indexes just below horizonNum are pinned to the
// previous run's values.
struct EISV3FrameProcess {
    int32_t calStep;       // frames between two solves; 0 behaves as 1 where a divisor is needed
    int32_t lookAheadNum;  // frames of look-ahead; negative selects the blended output
    int32_t horizonNum;
    int32_t historyNum;
    int32_t windowNum;
};

struct AlgoDelayConfig {
    int32_t delayNum;
    int32_t calStep;
    int32_t lookAheadNum;
    int32_t horizonNum;
    int32_t historyNum;
    int32_t windowNum;

    EISV3FrameProcess FrameProcess() const {
        return EISV3FrameProcess{calStep, lookAheadNum, horizonNum, historyNum, windowNum};
    }
};

static_assert(sizeof(EISV3FrameProcess) == 5 * 4, "five packed 32-bit values");
static_assert(sizeof(AlgoDelayConfig) == 6 * 4, "six packed 32-bit values");
