// Gyro processor: integrates angular rates into angles, judges the motion state, keeps the last
// kGyroRingSize integrated samples and answers the angle at a time by linear interpolation.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "data/DataProcess.h"
#include "data/GyroDataStruct.h"
#include "data/GyroSample.h"
#include "data/MotionStateRecord.h"
#include "data/SensorConfig.h"

constexpr int32_t kGyroRingSize = 1000;

class GyroDataProcess final : public dataProcess {
  public:
    GyroDataProcess() = default;
    ~GyroDataProcess() override = default;

    // sample: GyroSample.
    int32_t PushData(const SharedRecord& sample) override;
    // config: GyroConfig. Returns 1 (motion judgement off) for an unusable sample interval.
    int32_t InitialParam(const SharedRecord& config) override;
    // result: GyroDataStruct whose timeStamp (microseconds) is the query; key ignored.
    int32_t GetData(uint32_t key, SharedRecord& result) override;
    int32_t CheckData(const SharedRecord& sample) override;
    int32_t DataConversion(const SharedRecord& sample) override;

    // Motion judgement, run on every accepted sample before it is stored.
    virtual int32_t MotionStatusJudge(GyroSample& sample);
    virtual int32_t JudgeState(MotionStateRecord& record, float value);
    virtual int32_t InitMotionStatus();
    virtual int32_t PanningStatusJudge(GyroSample& sample);
    virtual int32_t StillStatusJudge(GyroSample& sample);
    virtual int32_t UpdateWindowStats(std::vector<float>& window, int32_t windowLen, double& sum,
                                      float& mean, float& deviation, float value);

    // Read-only views for callers that inspect the processor state.
    const GyroDataStruct& RingEntry(int32_t slot) const { return m_gyroRing[slot]; }
    int32_t NewestSlot() const;
    int32_t MatchIndex() const { return m_matchIndex; }
    bool MotionJudgeEnabled() const { return m_motionEnabled; }
    int32_t MagnitudeWindowLen() const { return m_magnitudeWindowLen; }
    const MotionStateRecord& Tripod() const { return m_tripod; }
    const MotionStateRecord& HandleStatic() const { return m_handleStatic; }
    const MotionStateRecord& Trot() const { return m_trot; }
    const MotionStateRecord& Panning() const { return m_panning; }
    float GyroStd() const { return m_gyroStd; }

  private:
    bool ComputeMotionCounts();
    // The window step of UpdateWindowStats without the spread: stores `value`, updates `sum`
    // and `mean`. false when the window is not configured.
    bool UpdateWindowMean(std::vector<float>& window, int32_t windowLen, double& sum, float& mean,
                          float value) const;
    // The step itself, into slot `k` (the sample count modulo windowLen) of a ready window.
    void StoreInWindow(std::vector<float>& window, int32_t windowLen, int32_t k, double& sum,
                       float& mean, float value) const;
    static bool WindowReady(const std::vector<float>& window, int32_t windowLen);
    GyroDataStruct Interpolate(int32_t lo, int32_t hi, int64_t t) const;

    DumpPrefix m_dumpPrefix;
    int32_t m_cameraPosition = 0;
    double m_gyroSampleInterval = 0.0;  // as configured, then seconds after InitMotionStatus
    int32_t m_timeLevel = 0;
    MotionStatusValues m_motionConfig;

    std::array<GyroDataStruct, kGyroRingSize> m_gyroRing{};
    int32_t m_matchIndex = 0;
    GyroSample m_lastSample{};

    bool m_motionEnabled = false;
    int32_t m_magnitudeWindowLen = 0;
    std::vector<float> m_magnitudeWindow;
    double m_magnitudeSum = 0.0;
    float m_gyroStd = 0.0f;
    std::array<std::vector<float>, 3> m_axisWindow;
    std::array<double, 3> m_axisSum{};
    std::vector<float> m_panningHistory;
    int32_t m_axisWindowLen = 0;
    float m_panningChangeThresh = 0.0f;
    int32_t m_panningLag = 0;
    MotionStateRecord m_tripod;
    MotionStateRecord m_handleStatic;
    MotionStateRecord m_trot;
    MotionStateRecord m_panning;
};
