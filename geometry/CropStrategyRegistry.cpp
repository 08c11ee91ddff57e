#include "geometry/CropStrategyRegistry.h"

#include <memory>
#include <utility>

#include "geometry/CropStrategies.h"

namespace {

template <typename Strategy>
struct StrategyRegistration {
    explicit StrategyRegistration(int32_t key) {
        CropStrategyRegistry::Global().Register(key, std::make_shared<Strategy>());
    }
};

// Registered during static initialisation. They sit beside the registry so that they are linked
// in wherever the registry is, also from a static library.
const StrategyRegistration<cropInfoByresolution> kByResolution(0);
const StrategyRegistration<cropInfoByzoomRatio> kByZoomRatio(1);
const StrategyRegistration<cropInfoByzoomWithScale> kByZoomWithScale(2);
const StrategyRegistration<cropInfoBycropRatio> kByCropRatio(3);
const StrategyRegistration<cropInfoBycropWithScale> kByCropWithScale(4);

}  // namespace

CropStrategyRegistry& CropStrategyRegistry::Global() {
    // Created on first use, whichever registration (or lookup) comes first.
    static CropStrategyRegistry registry;
    return registry;
}

bool CropStrategyRegistry::Register(int32_t key, std::shared_ptr<cropInfo> strategy) {
    return m_strategies.emplace(key, std::move(strategy)).second;
}

std::shared_ptr<cropInfo> CropStrategyRegistry::Find(int32_t key) const {
    const auto found = m_strategies.find(key);
    return found == m_strategies.end() ? nullptr : found->second;
}
