/*
 * Turns a kind number into a ready object: the switch picks the class, the allocation may yield
 * null, and Complete passes on only an object that reports itself complete.
 */
#include "algo/AlgoFactory.h"

#include "algo/V3Algo.h"
#include "algo/V3AlgoDigital.h"
#include "algo/V3AlgoInter.h"
#include "common/base/FallibleNew.h"

namespace {

constexpr int32_t kGyroPath = 1;
constexpr int32_t kGyroPathInterleaved = 2;
constexpr int32_t kGyroAndFeaturePath = 3;

template <typename T>
std::shared_ptr<EISAlgo> Complete(T* algorithm) {
    if (algorithm == nullptr) {
        return nullptr;
    }
    // Ownership is taken before the check, so an incomplete object is deleted on return.
    std::shared_ptr<T> owner(algorithm);
    return owner->IsComplete() ? owner : nullptr;
}

}  // namespace

std::shared_ptr<EISAlgo> CreateEISAlgo(int32_t algoType) {
    switch (algoType) {
        case kGyroPath:
            return Complete(eis::NewOrNull<V3Algo>());
        case kGyroPathInterleaved:
            return Complete(eis::NewOrNull<V3AlgoInter>());
        case kGyroAndFeaturePath:
            return Complete(eis::NewOrNull<V3AlgoDigital>());
        default:
            return nullptr;
    }
}
