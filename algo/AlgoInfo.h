// Per-frame smoothing parameters handed from the request to the algorithm: 27 32-bit values.
#pragma once

#include <cstdint>

#include "algo/AxisWeights.h"

struct AlgoInfo {
    int32_t delayNum;
    AxisWeights path3D[3];  // X, Y, Z weights of the gyro path; w4 is always 0 from the core
    float weightMode;       // rule of the adaptive per-axis scale, truncated when read (6.0)
    int32_t reserved[1];
    // Margin use from which a frame's path is pulled towards the measured one; relaxes only
    // strictly between 0 and 1 (param_pq.xml MarginRelax, default 1: never).
    float marginRelaxStart;
    int32_t reservedTail[3];
    AxisWeights path5D;  // weights of the feature-based translation path
};

static_assert(sizeof(AlgoInfo) == 27 * 4, "27 packed 32-bit values");
