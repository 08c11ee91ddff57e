// The stabilisation core of one stream: owns the data manager with the sensor processors, the
// smoothing algorithm, the ring of 300 frame records and the stream settings, and steps them one
// frame at a time.
//
// Operations live in: EisHandle.cpp (construction, destruction, pool hand-back),
// EisHandleInit.cpp (initialize and its initialize... steps), EisHandleFrame.cpp (per-frame
// operations and the output slot), EisHandleTime.cpp (GetTimeInterval, GetCurrentEISParams).
//
// Thread-safety: every operation runs on the caller's thread; calls must not overlap. A threaded
// algorithm reads and writes older ring entries on the pool worker while the core fills the entry
// in work; the ring waits for the run before the core reads an output frame the run may write
// (FrameRing::Settled), and the core waits for the worker before it replaces anything else a run
// in flight reads (its weights, its run count).
#pragma once

#include <cstdint>
#include <memory>

#include "algo/AlgoInfo.h"
#include "algo/EISAlgo.h"
#include "algo/FrameProcess.h"
#include "common/base/RetCode.h"
#include "config/PQKeyedParams.h"
#include "core/FrameSamples.h"
#include "core/FrameSummary.h"
#include "core/StreamConfig.h"
#include "core/TimeInterval.h"
#include "data/DumpPrefix.h"
#include "data/SensorSetupInfo.h"
#include "dataflow/DataFlow.h"
#include "dataflow/SampleRecordPool.h"
#include "geometry/CropStruct.h"
#include "geometry/FrameStruct.h"
#include "geometry/frame/FrameInfo.h"
#include "geometry/frame/FrameRing.h"

struct MThreadPool;

// Exposure-dependent focal length and gyro offset of a frame.
struct CurrentEISParams {
    float focalLength;
    float gyroOffset;  // microseconds
};

class eisHandle {
  public:
    eisHandle();
    eisHandle(const eisHandle&) = delete;
    eisHandle& operator=(const eisHandle&) = delete;

  protected:
    // Start-up steps of initialize, in the slot order of the operation table.
    virtual RetCode initializeEISType(int32_t algoType);
    virtual RetCode initializeEISPthread(int32_t algoType);
    virtual RetCode initializeLDCType(int32_t ldcFlag);
    virtual RetCode initializeFOVCType(int32_t fovcFlag);
    virtual RetCode initializeSATType(int32_t satFlag);
    virtual RetCode initializeOISType(int32_t oisFlag);
    virtual RetCode initializeDataConfig(const SensorSetupInfo& setup);
    virtual RetCode initializeStreamConfig(const StreamConfig& stream);
    virtual RetCode initializeDebugSwitch();
    virtual RetCode initializeDumpConfig();

  public:
    virtual ~eisHandle();

    // RC_Success, or RC_InitFailed when the data manager or the algorithm cannot be made (an
    // algorithm kind other than 1, 2, 3 included). `pool` is borrowed: see ReleasePool.
    virtual RetCode initialize(const AlgoTypeConfig& types, const SensorSetupInfo& setup,
                               const StreamConfig& stream, const AlgoDelayConfig& delayConfig,
                               MThreadPool* pool);
    // fovc, ldc, sat, dis, ois, ers: the first five only where their processor exists.
    virtual RetCode initFrameControlFlag(const ControlFlags& flags);
    virtual RetCode getFrameDataInfo(const std::shared_ptr<const CropStruct>& crop,
                                     const std::shared_ptr<const FrameStruct>& frame);
    // Each sample is moved into its own shared record; `samples` is left with moved-from values.
    virtual RetCode getDataInfo(FrameSamples& samples);
    virtual RetCode setAlgoInfo(const AlgoInfo& algoInfo);
    virtual RetCode process();
    virtual RetCode getSingleFrameInfoByTime();
    virtual RetCode getSingleFrameInfo(FrameSummary& summary);
    virtual RetCode isFrameNotReady(int32_t& notReady);
    virtual RetCode getOutputWarpInfo();
    virtual RetCode GetTimeInterval(int32_t frameTime, const TimeIntervalInput& input,
                                    SampleWindow windows[kSampleWindowCount]);
    virtual RetCode GetCurrentEISParams(const Config::EISParams& eis,
                                        const Config::ExpoParams& expo, float exposureTime,
                                        CurrentEISParams& out);

    // Stream stop and restart bookkeeping of one request, before its frame is assembled.
    // `recordStreamStopFlag` is the handle's. Returns whether the frame is to be processed.
    bool TrackStreamStop(bool isStreamStop, bool& recordStreamStopFlag);
    // Waits for the algorithm's worker and stops the algorithm using the pool; afterwards the
    // owner may destroy the pool. Runs go on in the caller's thread.
    void ReleasePool();

    int32_t AlgoIndex() const { return algoIndex; }
    int32_t DelayNum() const { return m_stream.delayNum; }
    int32_t StreamType() const { return m_stream.streamType; }
    const DumpPrefix& DumpPrefixRef() const { return m_dumpPrefix; }
    const FrameRing& Ring() const { return m_frameRing; }
    const DataFlow* DataManager() const { return m_dataFlow.get(); }
    const EISAlgo* Algorithm() const { return m_algorithm.get(); }

  protected:
    // The frame due for output while frame `inWork` is in work.
    int64_t OutputFrame(int32_t inWork) const;
    void WaitForAlgorithm();
    // Creates `Processor` without throwing and registers it; false when memory is out.
    template <typename Processor, typename... Args>
    bool AddProcessor(DataKey key, Args&&... args);
    // With a non-zero flag: the processor, registered, and `enabled` set when it exists. The
    // debug line "initialize <kind> type to <flag>" is written in the name of `function`.
    template <typename Processor, typename... Args>
    void EnableProcessor(const char* function, int32_t flag, DataKey key, bool& enabled,
                         const char* kind, Args&&... args);

    int32_t algoIndex = 0;
    DumpPrefix m_dumpPrefix;
    MThreadPool* threadPool = nullptr;
    StreamConfig m_stream{};
    SensorSetupInfo m_sensorSetup;
    FrameRing m_frameRing;
    std::shared_ptr<DataFlow> m_dataFlow;
    // The shared records getDataInfo hands the data manager, one pool per kind.
    SampleRecordPool<GyroSample> m_gyroRecords;
    SampleRecordPool<OisInfo> m_oisRecords;
    SampleRecordPool<FeatureDataInfo> m_featureRecords;
    SampleRecordPool<SatDataStruct> m_satRecords;
    SampleRecordPool<FovcInfo> m_fovcRecords;
    std::shared_ptr<EISAlgo> m_algorithm;
    AlgoRunContext m_runContext{};
    AlgoInfo m_algoInfo{};
    bool fovcEnabled = false;
    bool oisEnabled = false;
    bool ldcEnabled = false;
    bool featureEnabled = false;
    bool satEnabled = false;
    bool m_previousStreamStop = false;
    // Set when a processor, a staged configuration or the dump prefix could not be made: the
    // start then fails instead of running without it.
    bool m_allocationFailed = false;
    int32_t timeIntervalFrameIndex = 0;     // GetTimeInterval calls so far
    double curFrameFirstLineEndTime = 0.0;  // of the last GetTimeInterval
};
