// The object behind an opaque handle: one per video stream, owned by the caller from CreateAlgo
// until DestroyAlgo.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "api/AlgoThreadPool.h"
#include "api/TuningCache.h"
#include "config/AlgoXMLConfig.h"
#include "config/PQXMLConfig.h"
#include "core/FrameSamples.h"
#include "core/FrameSummary.h"
#include "data/SensorSetupInfo.h"
#include "eis_novar.h"
#include "geometry/CropStruct.h"
#include "geometry/FrameStruct.h"

class eisHandle;

// Size of the tuning-selection request when no tuning file overrides it.
struct DefaultResolutionSize {
    float width = 2400.0f;
    float height = 1352.0f;
};

// Bytes 28..131 of the create record: the caller's callback slots, stored and never called.
constexpr size_t kCallbackSlotsOffset = 28;
constexpr size_t kCallbackSlotsSize = 104;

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

class EISTNRHandle {
  public:
    EISTNRHandle() = default;
    EISTNRHandle(const EISTNRHandle&) = delete;
    EISTNRHandle& operator=(const EISTNRHandle&) = delete;
    // A started stream is stopped first: the worker ends before anything it reads is released.
    ~EISTNRHandle();

    // Joins the worker and empties the pool reference; safe to call again.
    void StopStream();

    // Stream identity.
    int32_t streamType = 0;
    int32_t algoType = 0;         // from the start record
    int32_t controlAlgoType = 0;  // the active algorithm kind of the tuning, 3 = feature-based
    bool recordStreamStopFlag = false;
    bool started = false;  // a StartAlgo succeeded; a second one is refused
    bool stopped = false;  // StopAlgo ended the started stream; no start follows
    int32_t delayNum = 0;

    // Caller registration.
    qta_algo_mem_allocator_t allocator{};
    void* callerHandle = nullptr;
    uint8_t callbackSlots[kCallbackSlotsSize]{};
    void* dynamicCropCallBackFunc = nullptr;

    // Start configuration.
    EISAlgoConfig eisAlgoConfig{};
    TNRAlgoConfig tnrAlgoConfig{};
    const char* paths[kStartPathCount] = {};
    GyroSensorConfig gyroSensor{};
    AccSensorConfig accSensor{};
    LaserSensorConfig laserSensor{};
    uint8_t isSmartTrackingMode = 0;
    int32_t cameraScene = 0;
    int32_t resolutionType = 0;

    // Tuning files; fresh for every start.
    std::unique_ptr<Config::AlgoXMLConfig> algoConfig;
    std::unique_ptr<Config::PQXMLConfig> pqConfig;
    DefaultResolutionSize defaultResolution;
    // The last frame's tuning selection; emptied by every start.
    TuningCache tuningCache;

    // Sensor tables keyed by camKey.
    std::map<int32_t, CameraSensorEntry> camSensorMap;
    std::map<int32_t, OisSensorEntry> oisSensorMap;

    // The stabilisation core; empty until a start succeeds. The per-frame records the request
    // fills and hands to it.
    std::shared_ptr<eisHandle> core;
    std::shared_ptr<CropStruct> cropStruct;
    std::shared_ptr<FrameStruct> frameStruct;
    // Per-frame scratch kept between calls so that their buffers are reused.
    FrameSamples requestSamples;
    FrameSummary outputSummary;

    // The one worker; borrowed by the core's algorithm until StopStream.
    AlgoThreadPool threadPool;
};
