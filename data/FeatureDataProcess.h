// Feature-point processor: the pairs of the last 300 frames, found by exact frame time.
#pragma once

#include <cstdint>

#include "data/FeatureDataInfo.h"
#include "data/SensorConfig.h"
#include "data/TimeMatchedProcess.h"

constexpr int32_t kFeatureRingSize = 300;

class FeatureDataProcess : public TimeMatchedProcess<FeatureDataInfo, FeatureConfig,
                                                     kFeatureRingSize, save_feature_data> {
  public:
    // sample (PushData): FeatureDataInfo. 0, or 1 for an empty sample pointer.
    // result: FeatureDataInfo whose timeStamp (microseconds) is the query. Key 0 only (else 1).
    // Of several slots with that time the one at the highest slot index answers; without a
    // match the query stays. 0 for key 0 either way.
    int32_t GetData(uint32_t key, SharedRecord& result) override;
    int32_t DataConversion(const SharedRecord& sample) override;
};
