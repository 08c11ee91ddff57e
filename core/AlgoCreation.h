// How the core obtains its smoothing algorithm: the algorithm factory, behind a seam that lets
// tests put a scripted algorithm behind the exported functions.
#pragma once

#include <cstdint>
#include <memory>

#include "algo/EISAlgo.h"

// The algorithm of kind `algoType`, or null (unknown kind, out of memory).
std::shared_ptr<EISAlgo> CreateStreamAlgorithm(int32_t algoType);

namespace eis::core::testing {
using AlgoFactory = std::shared_ptr<EISAlgo> (*)(int32_t algoType);
// Replaces the factory until called again with null. Tests only.
void SetAlgoFactory(AlgoFactory factory);
}  // namespace eis::core::testing
