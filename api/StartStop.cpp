// StartAlgo and StopAlgo: configure a created handle for one stream, and end its worker.
#include <cstring>

#include "api/CallArguments.h"
#include "api/DelayPlan.h"
#include "api/EISTNRHandle.h"
#include "api/EntryGuard.h"
#include "api/SensorTables.h"
#include "api/StartParamCheck.h"
#include "api/StartSetup.h"
#include "common/base/FallibleNew.h"
#include "common/base/Log.h"
#include "common/base/TimedBlock.h"
#include "config/ConfigParse.h"
#include "core/EisHandle.h"

namespace {

constexpr int32_t kFeatureAlgoType = 3;
// Every line of the steps below names the entry point they serve.
constexpr const char* kEntry = "StartAlgo";

// What a start made, released again unless the start completes.
class StartRollback {
  public:
    explicit StartRollback(EISTNRHandle& handle) : m_handle(handle) {}
    ~StartRollback() {
        if (!m_committed) {
            m_handle.StopStream();
            m_handle.core.reset();
            m_handle.cropStruct.reset();
            m_handle.frameStruct.reset();
        }
    }
    StartRollback(const StartRollback&) = delete;
    StartRollback& operator=(const StartRollback&) = delete;
    void Commit() { m_committed = true; }

  private:
    EISTNRHandle& m_handle;
    bool m_committed = false;
};

void CopyStartConfig(EISTNRHandle& handle, const EISTNRStartParam& param) {
    handle.algoType = param.algoType;
    handle.eisAlgoConfig = param.eisAlgoConfig;
    handle.tnrAlgoConfig = param.tnrAlgoConfig;
    std::memcpy(handle.paths, reinterpret_cast<const uint8_t*>(&param) + kStartPathsOffset,
                sizeof(handle.paths));
    handle.isSmartTrackingMode = param.isSmartTrackingMode;
    handle.cameraScene = param.cameraScene;
    handle.resolutionType = param.resolutionType;
    handle.delayNum =
        static_cast<int32_t>(static_cast<uint32_t>(param.eisAlgoConfig.imageDelayCount));
    EIS_LOGD_FLOW_IN(kEntry, "Param delayNum: %lld \n",
                     static_cast<long long>(param.eisAlgoConfig.imageDelayCount));
    // Only the first element of these three arrays is ever used.
    if (param.gyroSensorConfigArrayLen != 0) {
        handle.gyroSensor = param.gyroSensorConfig[0];
    }
    if (param.accSensorConfigArrayLen != 0) {
        handle.accSensor = param.accSensorConfig[0];
    }
    if (param.laserSensorConfigArrayLen != 0) {
        handle.laserSensor = param.laserSensorConfig[0];
    }
}

// Both tuning files into fresh stores.
RetCode ParseTuningFiles(EISTNRHandle& handle, const EISTNRStartParam& param) {
    handle.algoConfig.reset(eis::NewOrNull<Config::AlgoXMLConfig>());
    handle.pqConfig.reset(eis::NewOrNull<Config::PQXMLConfig>());
    handle.tuningCache.Clear();
    handle.camSensorMap.clear();
    handle.oisSensorMap.clear();
    if (!handle.algoConfig || !handle.pqConfig) {
        EIS_LOGE_IN(kEntry, "tuning stores new failed, ret[%s]", RetCodeToString(RC_OutOfMemory));
        return RC_OutOfMemory;
    }
    Config::ConfigParse agConfigParse(param.eisAlgo, handle.allocator);
    RetCode ret = agConfigParse.Parse(*handle.algoConfig);
    if (ret != RC_Success) {
        EIS_LOGE_IN(kEntry, "agConfigParse.Parse failed, ret[%s]", RetCodeToString(ret));
        return ret;
    }
    Config::ConfigParse pqConfigParse(param.eisPQParameter, handle.allocator);
    ret = pqConfigParse.Parse(*handle.pqConfig);
    if (ret != RC_Success) {
        EIS_LOGE_IN(kEntry, "pqConfigParse.Parse failed, ret[%s]", RetCodeToString(ret));
    }
    return ret;
}

// The core and the two per-frame records it is handed.
RetCode CreateCore(EISTNRHandle& handle, const Config::ControlFlagParams& controlFlag) {
    handle.core.reset(eis::NewOrNull<eisHandle>());
    handle.cropStruct.reset(eis::NewOrNull<CropStruct>());
    handle.frameStruct.reset(eis::NewOrNull<FrameStruct>());
    if (!handle.core || !handle.cropStruct || !handle.frameStruct) {
        EIS_LOGE_IN(kEntry, "eisHandle new failed!, ret[%s]", RetCodeToString(RC_OutOfMemory));
        return RC_OutOfMemory;
    }
    handle.frameStruct->gridCalMode = controlFlag.gridCalMode.value;
    handle.frameStruct->expoDirect = controlFlag.expoDirect.value;
    handle.controlAlgoType = controlFlag.algoType.value;
    return RC_Success;
}

const OISSensorConfig* FindCurrentOis(const EISTNRHandle& handle, const EISTNRStartParam& param) {
    const int32_t camKey = CamKey(param.curCamPos, param.curCamIndex);
    auto found = handle.oisSensorMap.find(camKey);
    if (found == handle.oisSensorMap.end()) {
        EIS_LOGE_IN(kEntry, "cameraPos[%d] sensorId[%d] camKey[%d] not find oisSensors",
                    param.curCamPos, param.curCamIndex, camKey);
        return nullptr;
    }
    return &found->second.config;
}

RetCode StartStream(EISTNRHandle& handle, const EISTNRStartParam& param,
                    EISTNRStartResult& result) {
    CopyStartConfig(handle, param);
    RetCode ret = CheckDelayNum(handle.delayNum);
    if (ret == RC_Success) {
        ret = ParseTuningFiles(handle, param);
    }
    std::vector<LdcTableEntry> tables;
    if (ret == RC_Success) {
        ret = BuildCameraTable(handle, param, tables);
    }
    if (ret != RC_Success) {
        return ret;
    }
    BuildOisTable(handle, param);
    StartTuning tuning;
    ret = ReadStartTuning(*handle.algoConfig, tuning);
    if (ret != RC_Success) {
        return ret;
    }
    handle.defaultResolution.width = tuning.defaultResolutionSize.width.value;
    handle.defaultResolution.height = tuning.defaultResolutionSize.height.value;
    StartRollback rollback(handle);
    ret = CreateCore(handle, tuning.controlFlag);
    if (ret != RC_Success) {
        return ret;
    }
    const OISSensorConfig* ois = FindCurrentOis(handle, param);
    if (ois == nullptr) {
        return RC_Error;
    }
    SensorSetupInfo setup = MakeSensorSetupInfo(handle, param, *ois, tuning, std::move(tables));
    EIS_LOGD_FLOW_IN(kEntry, "gyroType: %d, sampleInterval: %f \n", handle.gyroSensor.gyroType,
                     handle.gyroSensor.sampleInterval);
    EIS_LOGD_FLOW_IN(kEntry, "curCamPos: %d", param.curCamPos);
    const int32_t calStepRec = tuning.algoSolving.calStepRec.value;
    const int32_t calStepPre = tuning.algoSolving.calStepPre.value;
    EIS_LOGD_FLOW_IN(kEntry, "calStepRec: %d, calStepPre: %d", calStepRec, calStepPre);
    const AlgoDelayConfig delayConfig =
        ComputeAlgoDelayConfig(handle.delayNum, handle.streamType, calStepPre, calStepRec);
    ret = CheckAlgoDelayConfig(delayConfig);
    if (ret != RC_Success) {
        return ret;
    }
    result.isOrbOpen = handle.controlAlgoType == kFeatureAlgoType ? 1 : 0;
    EIS_LOGD_FLOW_IN(kEntry, "isOrbOpen: %d", result.isOrbOpen);
    handle.threadPool = PrepareAlgoThreadPool();
    if (!handle.threadPool) {
        EIS_LOGE_IN(kEntry, "Fail to create thread pool");
        return RC_Error;
    }
    ret = handle.core->initialize(MakeAlgoTypeConfig(tuning.controlFlag), setup,
                                  MakeStreamConfig(handle, param), delayConfig,
                                  handle.threadPool.get());
    if (ret != RC_Success) {
        EIS_LOGE_IN(kEntry, "EIShandle::initialize error! return ");
        return ret;
    }
    handle.recordStreamStopFlag = false;
    handle.started = true;
    rollback.Commit();
    return RC_Success;
}

}  // namespace

extern "C" EIS_NOVAR_API uint32_t StartAlgo(void* handle, const void* param, size_t paramSize,
                                            void* result, size_t resultSize) EIS_ENTRY_TRY {
    EIS_LOGD_FLOW("Entering...");
    if (!CallArgumentsValid(::eis::platform::kLogError, __func__, handle, param, paramSize, result,
                            resultSize, EIS_CALL_RECORDS(EISTNRStartParam, EISTNRStartResult))) {
        return RC_InvalidArgument;
    }
    EIS_TIMED_BLOCK(timer, "StartAlgo");
    auto* target = static_cast<EISTNRHandle*>(handle);
    EIS_LOGD_FLOW("enter[%s], streamType[%d]", __func__, target->streamType);
    const auto* startParam = static_cast<const EISTNRStartParam*>(param);
    RetCode ret = CheckStartAlgoParam(startParam);
    if (ret != RC_Success) {
        EIS_LOGE("CheckStartAlgoParam failed, ret[%s]", RetCodeToString(ret));
        return ret;
    }
    if (target->stopped) {
        // The stream's life ends with StopAlgo: the handle only waits for DestroyAlgo.
        EIS_LOGE("handle[%p] is stopped: a stopped stream does not start again, ret[%s]", handle,
                 RetCodeToString(RC_Error));
        return RC_Error;
    }
    if (target->started) {
        // Parsing again would rebuild the stores under the running core.
        EIS_LOGE("handle[%p] is already started, ret[%s]", handle, RetCodeToString(RC_Error));
        return RC_Error;
    }
    ret = StartStream(*target, *startParam, *static_cast<EISTNRStartResult*>(result));
    if (ret != RC_Success) {
        return ret;
    }
    timer.Close();
    EIS_LOGD_FLOW("Leaving...");
    return RC_Success;
}
EIS_ENTRY_CATCH

extern "C" EIS_NOVAR_API uint32_t StopAlgo(void* handle) EIS_ENTRY_TRY {
    if (handle == nullptr) {
        EIS_LOGE("handle[%p]", handle);
        return RC_NullPointer;
    }
    auto* target = static_cast<EISTNRHandle*>(handle);
    EIS_LOGD_FLOW("enter[%s], streamType[%d]", __func__, target->streamType);
    target->StopStream();
    target->stopped = target->started;
    EIS_LOGD_FLOW("exit[%s], streamType[%d]", __func__, target->streamType);
    return RC_Success;
}
EIS_ENTRY_CATCH
