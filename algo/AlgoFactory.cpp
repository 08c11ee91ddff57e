#include "algo/AlgoFactory.h"

// Placeholder until the algorithm classes land: no kind is available yet.
std::shared_ptr<EISAlgo> CreateEISAlgo(int32_t /*algoType*/) {
    return nullptr;
}
