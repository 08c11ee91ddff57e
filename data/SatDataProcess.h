// Spatial-alignment processor: one matrix per frame, found by exact frame time.
#pragma once

#include <cstdint>

#include "data/SatDataStruct.h"
#include "data/SensorConfig.h"
#include "data/TimeMatchedProcess.h"

constexpr int32_t kSatRingSize = 300;

class SatDataProcess
    : public TimeMatchedProcess<SatDataStruct, SatConfig, kSatRingSize, save_sat_data> {
  public:
    // result: SatDataStruct whose timeStamp (microseconds) is the query; key ignored.
    // 1 when nothing matches.
    int32_t GetData(uint32_t key, SharedRecord& result) override;
    int32_t DataConversion(const SharedRecord& sample) override;
};
