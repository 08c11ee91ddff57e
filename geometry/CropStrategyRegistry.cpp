/*
 * Keeps a map of shared strategies: Register passes on whether emplace inserted a new key, and
 * Find hands out a shared owner, so a caller may keep the strategy it gets.
 */
#include "geometry/CropStrategyRegistry.h"

#include <utility>

#include "geometry/CropStrategies.h"

CropStrategyRegistry& CropStrategyRegistry::Global() {
    // Created on first use: the strategies register themselves during static initialisation.
    static CropStrategyRegistry registry;
    return registry;
}

bool CropStrategyRegistry::Register(int32_t key, std::shared_ptr<cropInfo> strategy) {
    return m_strategies.emplace(key, std::move(strategy)).second;
}

std::shared_ptr<cropInfo> CropStrategyRegistry::Find(int32_t key) const {
    LinkCropStrategies();
    const auto found = m_strategies.find(key);
    return found == m_strategies.end() ? nullptr : found->second;
}
