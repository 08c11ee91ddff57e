// OIS processor: converts lens-shift samples of one or more cameras into rotation or shift
// form, keeps the last kOisRingSize samples and interpolates per sensor at a query time.
#pragma once

#include <array>
#include <cstdint>

#include "data/DataProcess.h"
#include "data/OisDataStruct.h"
#include "data/OisInfo.h"
#include "data/SensorConfig.h"

constexpr int32_t kOisRingSize = 1000;

// Cosine and sine of an OIS mounting angle.
struct AxisTurn {
    double cos = 1.0;
    double sin = 0.0;
};

class OisDataProcess final : public dataProcess {
  public:
    OisDataProcess() = default;
    ~OisDataProcess() override = default;

    // sample: OisInfo.
    int32_t PushData(const SharedRecord& sample) override;
    // config: OisConfig.
    int32_t InitialParam(const SharedRecord& config) override;
    // result: OisDataStruct whose sensorId and timeStamp (microseconds) are the query; key
    // ignored. Always 0; without data of the sensor the query record is left as it was.
    int32_t GetData(uint32_t key, SharedRecord& result) override;
    int32_t CheckData(const SharedRecord& sample) override;
    int32_t DataConversion(const SharedRecord& sample) override;

    const OisInfo& RingEntry(int32_t slot) const { return m_oisRing[slot]; }
    int32_t NewestSlot() const;

  private:
    bool AnswerFromBracket(int32_t lo, int32_t hi, OisDataStruct& answer) const;
    bool AnswerFromNewest(OisDataStruct& answer) const;
    // The turn of the mounting angle `axisAngle` (degrees), kept for the next sample.
    const AxisTurn& TurnOf(float axisAngle);

    DumpPrefix m_dumpPrefix;
    double m_oisTimeGapMaxFactor = 0.0;  // stored for the time-gap checks, not used here
    double m_oisTimeGapMinFactor = 0.0;
    std::array<OisInfo, kOisRingSize> m_oisRing;
    int32_t m_matchIndex = 0;
    // The previous accepted sample's time (its own unit) and sensor: the staleness check's.
    uint64_t m_lastTimeStamp = 0;
    uint32_t m_lastSensorId = 0;
    AxisTurn m_turn;
    uint32_t m_turnAngleBits = 0;
    bool m_turnValid = false;
    OisDataStruct m_answer;  // GetData's working record
};
