// What StartAlgo hands the core about the stream: the tuning's algorithm kind and feature flags,
// and the stream's identity and output delay.
#pragma once

#include <cstdint>

// The ControlFlag values that choose the algorithm and the processors, in this order.
struct AlgoTypeConfig {
    int32_t algoType;  // 1, 2 or 3; any other kind leaves the stream without an algorithm
    int32_t fovcFlag;
    int32_t ldcFlag;
    int32_t satFlag;
    int32_t oisFlag;
};

struct StreamConfig {
    int32_t delayNum;  // frames by which the output lags the input, 0..299
    int32_t cameraPosition;
    int32_t streamType;
    int32_t cameraScene;
    int32_t resolutionType;
};
