// Start of a stream: the start record's copies, both tuning files, the sensor tables, the delay
// plan, the worker and the core's initialisation, in the order StartAlgo takes them.
#include <cstring>

#include "common/base/FallibleNew.h"
#include "common/base/Log.h"
#include "config/ConfigParse.h"
#include "core/EisHandle.h"
#include "stream/DelayPlan.h"
#include "stream/EisStream.h"
#include "stream/SensorTables.h"
#include "stream/StartSetup.h"

namespace {

// StartSteps compares the tuning's algorithm type with this to fill result.isOrbOpen.
constexpr int32_t kFeatureAlgoType = 3;
// Every line of the steps below names the entry point they serve.
constexpr const char* kEntry = "StartAlgo";

// Has to run before the other steps: CheckDelayNum and PlanDelay read stream.delayNum, not the
// start record.
void CopyStartConfig(EisStream& stream, const EISTNRStartParam& param) {
    StartConfiguration& start = stream.start;
    stream.algoType = param.algoType;
    start.eisAlgoConfig = param.eisAlgoConfig;
    start.tnrAlgoConfig = param.tnrAlgoConfig;
    // The paths are copied as one raw block found by byte offset, with the length taken from the
    // destination. The offset and the size of start.paths must therefore both agree with the
    // layout of EISTNRStartParam.
    std::memcpy(start.paths, reinterpret_cast<const uint8_t*>(&param) + kStartPathsOffset,
                sizeof(start.paths));
    start.isSmartTrackingMode = param.isSmartTrackingMode;
    start.cameraScene = param.cameraScene;
    start.resolutionType = param.resolutionType;
    // Keeps the low 32 bits of the count with its sign pattern: 10 stays 10, and -1 goes through
    // 0xFFFFFFFF back to -1, so CheckDelayNum sees it as negative.
    stream.delayNum =
        static_cast<int32_t>(static_cast<uint32_t>(param.eisAlgoConfig.imageDelayCount));
    EIS_LOGD_FLOW_IN(kEntry, "Param delayNum: %lld \n",
                     static_cast<long long>(param.eisAlgoConfig.imageDelayCount));
    // Only the first element of these three arrays is ever used.
    if (param.gyroSensorConfigArrayLen != 0) {
        // Element 0 is read only when the length is not zero. With an empty array the stream keeps
        // the value it already held, and the same goes for the other two sensors.
        start.gyroSensor = param.gyroSensorConfig[0];
    }
    if (param.accSensorConfigArrayLen != 0) {
        start.accSensor = param.accSensorConfig[0];
    }
    if (param.laserSensorConfigArrayLen != 0) {
        start.laserSensor = param.laserSensorConfig[0];
    }
}

// Both tuning files into fresh stores.
RetCode ParseTuningFiles(EisStream& stream, const qta_algo_mem_allocator_t& allocator,
                         const EISTNRStartParam& param) {
    TuningStores& stores = stream.configuration;
    stores.algoConfig.reset(eis::NewOrNull<Config::AlgoXMLConfig>());
    stores.pqConfig.reset(eis::NewOrNull<Config::PQXMLConfig>());
    // The cache keys hold selection inputs but nothing about the files themselves, so a record
    // from earlier files would still match its key. Clearing it belongs with replacing the stores.
    stores.tuningCache.Clear();
    // Emptied with the stores so that FindCurrentOis cannot find a sensor left from an earlier
    // start.
    stream.tables.camSensorMap.clear();
    stream.tables.oisSensorMap.clear();
    // Both stores are checked before either parse, since each parse dereferences its store.
    if (!stores.algoConfig || !stores.pqConfig) {
        EIS_LOGE_IN(kEntry, "tuning stores new failed, ret[%s]", RetCodeToString(RC_OutOfMemory));
        return RC_OutOfMemory;
    }
    Config::ConfigParse agConfigParse(param.eisAlgo, allocator);
    RetCode ret = agConfigParse.Parse(*stores.algoConfig);
    if (ret != RC_Success) {
        EIS_LOGE_IN(kEntry, "agConfigParse.Parse failed, ret[%s]", RetCodeToString(ret));
        return ret;
    }
    Config::ConfigParse pqConfigParse(param.eisPQParameter, allocator);
    ret = pqConfigParse.Parse(*stores.pqConfig);
    // This failure is only logged here; the shared return below hands its code to StartSteps.
    if (ret != RC_Success) {
        EIS_LOGE_IN(kEntry, "pqConfigParse.Parse failed, ret[%s]", RetCodeToString(ret));
    }
    return ret;
}

// The core and the two per-frame records it is handed.
RetCode CreateCore(EisStream& stream, const Config::ControlFlagParams& controlFlag) {
    // All three are allocated before one common check. If any is null, the others stay in the
    // stream and Start calls ReleaseStart on the error.
    stream.core.reset(eis::NewOrNull<eisHandle>());
    stream.cropStruct.reset(eis::NewOrNull<CropStruct>());
    stream.frameStruct.reset(eis::NewOrNull<FrameStruct>());
    if (!stream.core || !stream.cropStruct || !stream.frameStruct) {
        EIS_LOGE_IN(kEntry, "eisHandle new failed!, ret[%s]", RetCodeToString(RC_OutOfMemory));
        return RC_OutOfMemory;
    }
    stream.frameStruct->gridCalMode = controlFlag.gridCalMode.value;
    stream.frameStruct->expoDirect = controlFlag.expoDirect.value;
    // StartSteps reads this for isOrbOpen, so the core has to be created before the result is
    // filled.
    stream.controlAlgoType = controlFlag.algoType.value;
    return RC_Success;
}

// Looks up the current camera by the key made from its position and index. The returned pointer
// refers to the entry inside oisSensorMap and must not be used after that entry is gone; null
// means no entry, which StartSteps turns into RC_Error.
const OISSensorConfig* FindCurrentOis(const EisStream& stream, const EISTNRStartParam& param) {
    const int32_t camKey = CamKey(param.curCamPos, param.curCamIndex);
    auto found = stream.tables.oisSensorMap.find(camKey);
    if (found == stream.tables.oisSensorMap.end()) {
        EIS_LOGE_IN(kEntry, "cameraPos[%d] sensorId[%d] camKey[%d] not find oisSensors",
                    param.curCamPos, param.curCamIndex, camKey);
        return nullptr;
    }
    return &found->second.config;
}

// The delay plan of the stream, with its workflow line; refused when the solver cannot hold it.
RetCode PlanDelay(const EisStream& stream, const StartTuning& tuning, AlgoDelayConfig& plan) {
    const int32_t calStepRec = tuning.algoSolving.calStepRec.value;
    const int32_t calStepPre = tuning.algoSolving.calStepPre.value;
    EIS_LOGD_FLOW_IN(kEntry, "calStepRec: %d, calStepPre: %d", calStepRec, calStepPre);
    // The call takes calStepPre before calStepRec, the reverse of the order they are read in
    // above. Both are int32_t, so a swap would compile unnoticed. The plan is written even when
    // the check then refuses it.
    plan = ComputeAlgoDelayConfig(stream.delayNum, stream.streamType, calStepPre, calStepRec);
    return CheckAlgoDelayConfig(plan);
}

// From the parsed files to the initialised core; the first failure's code.
RetCode StartSteps(EisStream& stream, const qta_algo_mem_allocator_t& allocator,
                   const EISTNRStartParam& param, EISTNRStartResult& result) {
    CopyStartConfig(stream, param);
    // A refused delay count ends the start before any tuning file is parsed. The next two steps
    // run only while ret is still RC_Success, so the single check after them returns the first
    // failure.
    RetCode ret = CheckDelayNum(stream.delayNum);
    if (ret == RC_Success) {
        ret = ParseTuningFiles(stream, allocator, param);
    }
    std::vector<LdcTableEntry> tables;
    if (ret == RC_Success) {
        ret = BuildCameraTable(stream, param, tables);
    }
    if (ret != RC_Success) {
        return ret;
    }
    // Returns no code; a current camera without an OIS entry shows up later, when FindCurrentOis
    // returns null.
    BuildOisTable(stream, param);
    StartTuning tuning;
    ret = ReadStartTuning(*stream.configuration.algoConfig, tuning);
    if (ret != RC_Success) {
        return ret;
    }
    // The window lookups of TimeInterval take their default width and height from here, and both
    // are part of their cache key.
    stream.configuration.defaultResolution.width = tuning.defaultResolutionSize.width.value;
    stream.configuration.defaultResolution.height = tuning.defaultResolutionSize.height.value;
    ret = CreateCore(stream, tuning.controlFlag);
    if (ret != RC_Success) {
        return ret;
    }
    const OISSensorConfig* ois = FindCurrentOis(stream, param);
    if (ois == nullptr) {
        return RC_Error;
    }
    // The tables are moved into the setup record, so the local vector must not be read after this
    // line.
    SensorSetupInfo setup = MakeSensorSetupInfo(stream, param, *ois, tuning, std::move(tables));
    EIS_LOGD_FLOW_IN(kEntry, "gyroType: %d, sampleInterval: %f \n",
                     stream.start.gyroSensor.gyroType, stream.start.gyroSensor.sampleInterval);
    EIS_LOGD_FLOW_IN(kEntry, "curCamPos: %d", param.curCamPos);
    AlgoDelayConfig delayConfig{};
    ret = PlanDelay(stream, tuning, delayConfig);
    if (ret != RC_Success) {
        return ret;
    }
    // A control type of 3 gives 1, any other gives 0. The field is written before the pool and the
    // core are set up, so it can be filled even when the start fails.
    result.isOrbOpen = stream.controlAlgoType == kFeatureAlgoType ? 1 : 0;
    EIS_LOGD_FLOW_IN(kEntry, "isOrbOpen: %d", result.isOrbOpen);
    stream.threadPool = PrepareAlgoThreadPool();
    if (!stream.threadPool) {
        EIS_LOGE_IN(kEntry, "Fail to create thread pool");
        return RC_Error;
    }
    // Comes last because it takes what the earlier steps prepared. The pool goes in as a raw
    // pointer while the stream keeps ownership.
    ret = stream.core->initialize(MakeAlgoTypeConfig(tuning.controlFlag), setup,
                                  MakeStreamConfig(stream, param), delayConfig,
                                  stream.threadPool.get());
    if (ret != RC_Success) {
        EIS_LOGE_IN(kEntry, "EIShandle::initialize error! return ");
    }
    return ret;
}

}  // namespace

// The stream type is stored first because PlanDelay reads it from the stream. Any failed step
// leads to ReleaseStart and its own code is returned; started becomes true only once every step
// has succeeded.
RetCode EisStream::Start(int32_t registeredStreamType, const qta_algo_mem_allocator_t& allocator,
                         const EISTNRStartParam& param, EISTNRStartResult& result) {
    streamType = registeredStreamType;
    const RetCode ret = StartSteps(*this, allocator, param, result);
    if (ret != RC_Success) {
        ReleaseStart();
        return ret;
    }
    recordStreamStopFlag = false;
    started = true;
    return RC_Success;
}
