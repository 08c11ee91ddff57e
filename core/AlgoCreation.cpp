/*
 * Creates algorithms through a process-wide override when one is set, otherwise through
 * CreateEISAlgo.
 */
#include "core/AlgoCreation.h"

#include <atomic>

#include "algo/AlgoFactory.h"

namespace {

std::atomic<eis::core::testing::AlgoFactory> g_factoryOverride{nullptr};

}  // namespace

std::shared_ptr<EISAlgo> CreateStreamAlgorithm(int32_t algoType) {
    // One load serves both test and call, so a concurrent reset cannot leave a null call.
    eis::core::testing::AlgoFactory factory = g_factoryOverride.load();
    return factory != nullptr ? factory(algoType) : CreateEISAlgo(algoType);
}

namespace eis::core::testing {

void SetAlgoFactory(AlgoFactory factory) {
    g_factoryOverride.store(factory);
}

}  // namespace eis::core::testing
