// Map from crop mode to crop strategy. The process-wide registry is created on first use and
// lives until exit; inserting a key that is already present keeps the first entry.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "geometry/CropInfo.h"

class CropStrategyRegistry {
  public:
    static CropStrategyRegistry& Global();

    // Returns false (and keeps the registered strategy) when `key` is already present.
    bool Register(int32_t key, std::shared_ptr<cropInfo> strategy);
    // The strategy registered under `key`, or null.
    std::shared_ptr<cropInfo> Find(int32_t key) const;

  private:
    std::map<int32_t, std::shared_ptr<cropInfo>> m_strategies;
};
