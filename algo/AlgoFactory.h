// Creation of the smoothing algorithm by its kind (the tuning's algoType).
#pragma once

#include <cstdint>
#include <memory>

#include "algo/EISAlgo.h"

// Kind 1: gyro path, threaded when a pool exists; kind 2: every other frame on the caller's
// thread; kind 3: kind 1 plus the feature-based path. Null for any other kind or when the
// objects cannot be allocated.
std::shared_ptr<EISAlgo> CreateEISAlgo(int32_t algoType);
