// Feature-point processor: the pairs of the last 300 frames, found by exact frame time.
#pragma once

#include <array>
#include <cstdint>

#include "data/DataProcess.h"
#include "data/FeatureDataInfo.h"
#include "data/SensorConfig.h"

constexpr int32_t kFeatureRingSize = 300;

class FeatureDataProcess : public dataProcess {
  public:
    FeatureDataProcess() = default;
    ~FeatureDataProcess() override = default;

    // sample: FeatureDataInfo. 0, or 1 for an empty sample pointer.
    int32_t PushData(const SharedRecord& sample) override;
    // config: FeatureConfig.
    int32_t InitialParam(const SharedRecord& config) override;
    // result: FeatureDataInfo whose timeStamp (microseconds) is the query. Key 0 only (else 1).
    // Of several slots with that time the one at the highest slot index answers; without a
    // match the query stays. 0 for key 0 either way.
    int32_t GetData(uint32_t key, SharedRecord& result) override;
    int32_t CheckData(const SharedRecord& sample) override;
    int32_t DataConversion(const SharedRecord& sample) override;

  private:
    DumpPrefix m_dumpPrefix;
    // Slot m_dataCount mod 300 is the next one written; the oldest is overwritten.
    std::array<FeatureDataInfo, kFeatureRingSize> m_featureRing{};
};
