// Spatial-alignment processor: one matrix per frame, found by exact frame time.
#pragma once

#include <array>
#include <cstdint>

#include "data/DataProcess.h"
#include "data/SatDataStruct.h"
#include "data/SensorConfig.h"

constexpr int32_t kSatRingSize = 300;

class SatDataProcess : public dataProcess {
  public:
    SatDataProcess() = default;
    ~SatDataProcess() override = default;

    // sample: SatDataStruct.
    int32_t PushData(const SharedRecord& sample) override;
    // config: SatConfig.
    int32_t InitialParam(const SharedRecord& config) override;
    // result: SatDataStruct whose timeStamp (microseconds) is the query; key ignored.
    // 1 when nothing matches.
    int32_t GetData(uint32_t key, SharedRecord& result) override;
    int32_t CheckData(const SharedRecord& sample) override;
    int32_t DataConversion(const SharedRecord& sample) override;

  private:
    DumpPrefix m_dumpPrefix;
    std::array<SatDataStruct, kSatRingSize> m_satRing{};
};
