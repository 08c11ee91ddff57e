// One started video stream: what StartAlgo makes (the start record's copies, the parsed tuning
// files, the device's sensor tables, the worker and the stabilisation core) and the per-frame
// pipeline that drives the core through one request. The entry points check their arguments and
// records, call this, and fill their result records.
//
// Operations live in: EisStream.cpp (stop, state), StreamStart.cpp (Start), StreamFrame.cpp
// (RunFrame), StreamTimeInterval.cpp (TimeInterval).
//
// Thread-safety: every operation runs on the caller's thread; calls must not overlap. The core's
// algorithm borrows the worker until Stop.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "config/AlgoXMLConfig.h"
#include "config/PQXMLConfig.h"
#include "core/FrameSamples.h"
#include "core/FrameSummary.h"
#include "core/TimeInterval.h"
#include "eis_novar.h"
#include "geometry/CropStruct.h"
#include "geometry/FrameStruct.h"
#include "stream/AlgoThreadPool.h"
#include "stream/OisAdvice.h"
#include "stream/TuningCache.h"

class eisHandle;

// Size of the tuning-selection request when no tuning file overrides it.
struct DefaultResolutionSize {
    float width = 2400.0f;
    float height = 1352.0f;
};

// Bytes 279..398 of the start record: the fifteen path pointers (the caller keeps the texts).
constexpr size_t kStartPathsOffset = 279;
constexpr size_t kStartPathCount = 15;

// A camera of the device and the focus range its frames last selected.
struct CameraSensorEntry {
    CameraSensorConfig config;
    float minLensPosCode = 0.0f;
    float maxLensPosCode = 0.0f;
    float maxFactor = 0.0f;
};

// An OIS actuator of the device and 16 bytes of working values (zero until used).
struct OisSensorEntry {
    OISSensorConfig config;
    uint8_t working[16] = {};
};

// Copies of the start record's groups.
struct StartConfiguration {
    EISAlgoConfig eisAlgoConfig{};
    TNRAlgoConfig tnrAlgoConfig{};
    const char* paths[kStartPathCount] = {};
    GyroSensorConfig gyroSensor{};
    AccSensorConfig accSensor{};
    LaserSensorConfig laserSensor{};
    uint8_t isSmartTrackingMode = 0;
    int32_t cameraScene = 0;
    int32_t resolutionType = 0;
};

// The tuning files; fresh for every start.
struct TuningStores {
    std::unique_ptr<Config::AlgoXMLConfig> algoConfig;
    std::unique_ptr<Config::PQXMLConfig> pqConfig;
    DefaultResolutionSize defaultResolution;
    // The last frame's tuning selection; emptied by every start.
    TuningCache tuningCache;
};

// The device's cameras and OIS actuators keyed by camKey.
struct SensorTables {
    std::map<int32_t, CameraSensorEntry> camSensorMap;
    std::map<int32_t, OisSensorEntry> oisSensorMap;
};

// Kept between requests only so that their buffers are reused; no value carries over.
struct FrameScratch {
    FrameSamples requestSamples;
};

// What one request hands back besides the output frame's summary.
struct FrameOutput {
    FrameSummary summary;  // views of the output slot, valid until the next request
    int32_t isDelayFilling = 0;
    OisAdvice oisAdvice{};
};

class EisStream {
  public:
    EisStream() = default;
    EisStream(const EisStream&) = delete;
    EisStream& operator=(const EisStream&) = delete;
    // A started stream is stopped first: the worker ends before anything it reads is released.
    ~EisStream();

    // StartAlgo after its record check: `streamType` and `allocator` are the caller's
    // registration. On failure what this call made is released again (its line is written).
    RetCode Start(int32_t streamType, const qta_algo_mem_allocator_t& allocator,
                  const EISTNRStartParam& param, EISTNRStartResult& result);
    // GetTimeInterval on a started stream: the six sample windows of the frame.
    RetCode TimeInterval(const GetTimeIntervalParam& param,
                         SampleWindow windows[kSampleWindowCount]);
    // CalculateWarpInfo on a started stream with a checked request: steps the core one frame.
    RetCode RunFrame(const CalculateWarpInfoParam& request, FrameOutput& output);
    // Joins the worker and empties the pool reference; safe to call again. A started stream
    // stays stopped: it does not start again.
    void Stop();

    bool HasCore() const { return static_cast<bool>(core); }
    bool IsStarted() const { return started; }
    bool IsStopped() const { return stopped; }

    // Stream identity from the start.
    int32_t streamType = 0;       // the registration's, kept for the frames
    int32_t algoType = 0;         // from the start record
    int32_t controlAlgoType = 0;  // the active algorithm kind of the tuning, 3 = feature-based
    bool recordStreamStopFlag = false;
    int32_t delayNum = 0;

    StartConfiguration start;
    TuningStores configuration;
    SensorTables tables;
    // The one worker; borrowed by the core's algorithm until Stop.
    AlgoThreadPool threadPool;
    // The stabilisation core; empty until a start succeeds. The per-frame records the request
    // fills and hands to it.
    std::shared_ptr<eisHandle> core;
    std::shared_ptr<CropStruct> cropStruct;
    std::shared_ptr<FrameStruct> frameStruct;
    FrameScratch scratch;

  private:
    // Waits for the worker, takes the pool from the core's algorithm and destroys it.
    void ReleaseWorker();
    // Releases the worker, the core and its records of a start that did not complete.
    void ReleaseStart();

    bool started = false;  // a Start succeeded; a second one is refused
    bool stopped = false;  // Stop ended the started stream; no start follows
};
