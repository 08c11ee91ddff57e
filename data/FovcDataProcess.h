// FOV compensation processor: one focus record per frame, found by exact frame time.
#pragma once

#include <array>
#include <cstdint>

#include "data/DataProcess.h"
#include "data/FovcInfo.h"
#include "data/SensorConfig.h"

constexpr int32_t kFovcRingSize = 300;

class FovcDataProcess : public dataProcess {
  public:
    FovcDataProcess() = default;
    ~FovcDataProcess() override = default;

    // sample: FovcInfo.
    int32_t PushData(const SharedRecord& sample) override;
    // config: FovcConfig.
    int32_t InitialParam(const SharedRecord& config) override;
    // result: FovcInfo whose timeStamp is the query; key ignored. 1 when nothing matches.
    int32_t GetData(uint32_t key, SharedRecord& result) override;
    int32_t CheckData(const SharedRecord& sample) override;
    int32_t DataConversion(const SharedRecord& sample) override;

  private:
    DumpPrefix m_dumpPrefix;
    std::array<FovcInfo, kFovcRingSize> m_fovcRing{};
};
