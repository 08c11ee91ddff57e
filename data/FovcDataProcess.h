// FOV compensation processor: one focus record per frame, found by exact frame time.
#pragma once

#include <cstdint>

#include "data/FovcInfo.h"
#include "data/SensorConfig.h"
#include "data/TimeMatchedProcess.h"

constexpr int32_t kFovcRingSize = 300;

class FovcDataProcess
    : public TimeMatchedProcess<FovcInfo, FovcConfig, kFovcRingSize, save_fovc_data> {
  public:
    // result: FovcInfo whose timeStamp is the query; key ignored. 1 when nothing matches.
    int32_t GetData(uint32_t key, SharedRecord& result) override;
    int32_t DataConversion(const SharedRecord& sample) override;
};
