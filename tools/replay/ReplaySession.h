// Drives one stream of the library through a sensor log the way a camera pipeline does: create
// and start a handle for the log's device, then per frame ask GetTimeInterval for the sample
// windows, hand over the samples inside them with CalculateWarpInfo, and keep what came back
// together with the caller-thread time of the call.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "eis_novar.h"
#include "tools/SampleDevice.h"
#include "tools/replay/EntryPoints.h"
#include "tools/replay/SensorLog.h"

struct FrameOutcome {
    int32_t frameIndex = 0;
    int64_t frameTimestampNs = 0;
    uint32_t windowCode = 0;  // GetTimeInterval
    uint32_t code = 0;        // CalculateWarpInfo
    double callUs = 0;        // caller-thread time of CalculateWarpInfo
    TimeWindow gyroWindow{};
    TimeWindow oisWindow{};
    uint32_t gyroCount = 0;
    uint32_t oisCount = 0;
    CalculateWarpInfoResult result{};  // meaningful when code is 0
};

class ReplaySession {
  public:
    ReplaySession(const EntryPoints& entry, const LogDevice& device, const std::string& tuningDir);
    ~ReplaySession();  // stops and destroys the handle
    ReplaySession(const ReplaySession&) = delete;
    ReplaySession& operator=(const ReplaySession&) = delete;

    // CreateAlgo then StartAlgo; returns the first non-zero code and names the step.
    uint32_t Start(std::string& failedStep);
    FrameOutcome Step(const LogFrame& frame, const SensorLog& log);

  private:
    const EntryPoints& m_entry;
    LogDevice m_device;
    SampleDevice m_sample;
    qta_algo_mem_allocator_t m_allocator{};
    void* m_handle = nullptr;
    bool m_started = false;
};

// Builds the request of one frame around the given samples (the pointers are kept in it).
CalculateWarpInfoParam BuildWarpRequest(const LogDevice& device, const LogFrame& frame,
                                        const std::vector<GyroData>& gyro,
                                        const std::vector<OISData_Interf>& ois);
GetTimeIntervalParam BuildWindowRequest(const LogDevice& device, const LogFrame& frame);

// The samples whose stamps lie inside the window (inclusive bounds in microseconds).
std::vector<GyroData> GyroInWindow(const std::vector<LogGyroSample>& gyro, TimeWindow window);
std::vector<OISData_Interf> OisInWindow(const std::vector<LogOisSample>& ois, TimeWindow window);
