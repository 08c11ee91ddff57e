// CalculateWarpInfo: the per-frame entry point. Selects the frame's tuning, converts its samples,
// fills the per-frame records, steps the core one frame and copies the delayed frame's warp out.
#include "api/CallArguments.h"
#include "api/EISTNRHandle.h"
#include "api/EntryGuard.h"
#include "api/FrameRecords.h"
#include "api/FrameTuning.h"
#include "api/RequestSamples.h"
#include "api/RequestValueCheck.h"
#include "api/StartedCore.h"
#include "api/WarpInfoParamCheck.h"
#include "api/WarpResultFill.h"
#include "common/base/Log.h"
#include "common/base/TimedBlock.h"
#include "core/EisHandle.h"

namespace {

using llong = long long;

// Every line of the steps below names the entry point they serve.
constexpr const char* kEntry = "CalculateWarpInfo";

// Stream types whose frames get rolling-shutter correction unless the switch detaches the grid.
bool ErsFlagOf(int32_t streamType) {
    return (streamType == 2 || streamType == 3) && !g_switch.gridDetachDisable;
}

RetCode CoreStepFailed(const char* step, RetCode ret) {
    EIS_LOGE_IN(kEntry, "EIShandle::%s error! return ", step);
    return ret;
}

// The camera and OIS entries of the frame's camKey; RC_Error with one line when absent.
template <typename Map>
RetCode FindEntry(Map& map, const CalculateWarpInfoParam& request, int32_t camKey, const char* what,
                  typename Map::mapped_type*& out) {
    auto found = map.find(camKey);
    if (found == map.end()) {
        EIS_LOGE_IN(kEntry, "cameraPos[%d] sensorId[%d] camKey[%d] not find %s",
                    request.cameraPosition, request.cameraIndex, camKey, what);
        return RC_Error;
    }
    out = &found->second;
    return RC_Success;
}

// Steps from the exposure-dependent parameters to the data manager.
RetCode DeliverSamples(EISTNRHandle& handle, const CalculateWarpInfoParam& request,
                       const FrameKeys& keys, const CameraSensorEntry& camera,
                       FrameTuning& tuning) {
    eisHandle& core = *handle.core;
    FrameSamples& samples = handle.requestSamples;
    BuildGyroSamples(request, samples);
    samples.fovc.clear();
    if (tuning.controlFlag.fovcFlag.value != 0) {
        const FovcInfo fovc = BuildFovcSample(request, camera);
        samples.fovc.push_back(fovc);
        EIS_LOGD_FLOW_IN(kEntry,
                         "sensorId: %d, timeStamp: %llu, startTime: %llu, movingTime: %llu, "
                         "startCode: %f, endCode: %f, minCode: %f, maxCode: %f, maxFactor: %f, "
                         "flagFovc: %d",
                         fovc.sensorId, static_cast<unsigned long long>(fovc.timeStamp),
                         static_cast<unsigned long long>(fovc.startTime),
                         static_cast<unsigned long long>(fovc.movingTime), fovc.startCode,
                         fovc.endCode, fovc.minCode, fovc.maxCode, fovc.maxFactor,
                         tuning.controlFlag.fovcFlag.value);
    }
    OisSensorEntry* ois = nullptr;
    RetCode ret = FindEntry(handle.oisSensorMap, request, keys.camKey, "oisSensors", ois);
    if (ret == RC_Success) {
        ret = SelectOisTuning(handle, request, keys, ois->config, tuning);
    }
    if (ret != RC_Success) {
        return ret;
    }
    BuildOisSamples(request, ois->config, tuning, samples);
    BuildFeatureSamples(request, tuning, samples);
    BuildSatSamples(request, samples);
    ret = core.getDataInfo(samples);
    return ret == RC_Success ? RC_Success : CoreStepFailed("getDataInfo", ret);
}

// Frame and crop records, then the frame's assembly and weights in the core.
RetCode AssembleFrame(EISTNRHandle& handle, const CalculateWarpInfoParam& request,
                      const FrameKeys& keys, const CameraSensorEntry& camera,
                      const FrameTuning& tuning, const CurrentEISParams& current) {
    FrameStruct& frame = *handle.frameStruct;
    FillFrameStruct(request, keys, camera, tuning, current, frame);
    EIS_LOGD_FLOW_IN(kEntry, "frameId: %d, sensorId: %d, focalLength: %f, camKey %u \n",
                     frame.frameId, frame.sensorId, frame.focalLength, frame.camKey);
    EIS_LOGD_FLOW_IN(kEntry, "frameTime_us: %lld, exposure_us: %d, rollingShutter_us: %d \n",
                     static_cast<llong>(frame.frameTime), frame.exposure_us, frame.rollingShutter);
    FillCropStruct(request, tuning, *handle.cropStruct);
    eisHandle& core = *handle.core;
    RetCode ret = core.getFrameDataInfo(handle.cropStruct, handle.frameStruct);
    if (ret != RC_Success) {
        return CoreStepFailed("getFrameDataInfo", ret);
    }
    const AlgoInfo algoInfo = MakeAlgoInfo(handle.delayNum, tuning);
    EIS_LOGD_FLOW_IN(kEntry, "handle delayNum: %lld, algoInfo delayNum: %d \n",
                     static_cast<llong>(handle.eisAlgoConfig.imageDelayCount), algoInfo.delayNum);
    ret = core.setAlgoInfo(algoInfo);
    return ret == RC_Success ? RC_Success : CoreStepFailed("setAlgoInfo", ret);
}

// Processing (when the stream runs), the output step and the result.
RetCode StepAndFill(EISTNRHandle& handle, const CalculateWarpInfoParam& request, bool processed,
                    const FrameTuning& tuning, CalculateWarpInfoResult& result) {
    eisHandle& core = *handle.core;
    EIS_LOGD_FLOW_IN(kEntry,
                     "streamType: [%d], frameId: [%d], isStreamStop: [%d], recordStreamStopFlag: "
                     "[%d] \n",
                     handle.streamType, request.index, request.isStreamStop,
                     handle.recordStreamStopFlag);
    RetCode ret = RC_Success;
    if (processed) {
        TimedBlock timer(kEntry, __LINE__, "process");
        ret = core.process();
    }
    if (ret != RC_Success) {
        return CoreStepFailed("process", ret);
    }
    ret = core.getOutputWarpInfo();
    if (ret != RC_Success) {
        return CoreStepFailed("getOutputWarpInfo", ret);
    }
    int32_t isDelayFilling = 0;
    core.isFrameNotReady(isDelayFilling);
    ret = core.getSingleFrameInfo(handle.outputSummary);
    if (ret != RC_Success) {
        return CoreStepFailed("getSingleFrameInfo", ret);
    }
    FillWarpResult(handle.outputSummary, isDelayFilling, request, handle.streamType, result);
    const OisAdvice advice =
        AdviseOisMode(tuning.oisServeOn.expoThresh.value, handle.frameStruct->exposure_us);
    result.OisModeByEis = advice.oisModeByEis;
    result.evaOrbEnable = advice.evaOrbEnable;
    EIS_LOGD_FLOW_IN(kEntry, "ResultIndex %d, OisModeByEis %d, evaOrbEnable %d", result.resultIndex,
                     result.OisModeByEis, result.evaOrbEnable);
    return RC_Success;
}

RetCode RunFrame(EISTNRHandle& handle, const CalculateWarpInfoParam& request,
                 CalculateWarpInfoResult& result) {
    const FrameKeys keys = ComputeFrameKeys(request, handle.resolutionType);
    CameraSensorEntry* camera = nullptr;
    RetCode ret = FindEntry(handle.camSensorMap, request, keys.camKey, "cameraSensorParam", camera);
    if (ret != RC_Success) {
        return ret;
    }
    FrameTuning tuning;
    ret = SelectFrameTuning(handle, request, keys, *camera, tuning);
    if (ret != RC_Success) {
        return ret;
    }
    const int32_t ersFlag = ErsFlagOf(handle.streamType) ? 1 : 0;
    EIS_LOGD_FLOW_IN(kEntry, "ErsFlag:%d, streamType:%d", ersFlag, handle.streamType);
    eisHandle& core = *handle.core;
    CurrentEISParams current{};
    ret = core.GetCurrentEISParams(tuning.eis, tuning.expo, request.exposureTime, current);
    if (ret != RC_Success) {
        EIS_LOGE_IN(kEntry, "GetCurrentEISParams failed, ret[%s]", RetCodeToString(ret));
        return ret;
    }
    EIS_LOGD_FLOW_IN(kEntry, "curFocalLength: %f, curGyroOffset: %f, curRollingShutterTime: %f",
                     current.focalLength, current.gyroOffset, tuning.sizeInfo.rollingShutterTime);
    const bool processed =
        core.TrackStreamStop(request.isStreamStop != 0, handle.recordStreamStopFlag);
    const Config::ControlFlagParams& flags = tuning.controlFlag;
    ret = core.initFrameControlFlag(ControlFlags{flags.fovcFlag.value, flags.ldcFlag.value,
                                                 flags.satFlag.value, flags.disFlag.value,
                                                 flags.oisFlag.value, ersFlag});
    if (ret != RC_Success) {
        return CoreStepFailed("initFrameControlFlag", ret);
    }
    ret = DeliverSamples(handle, request, keys, *camera, tuning);
    if (ret == RC_Success) {
        ret = AssembleFrame(handle, request, keys, *camera, tuning, current);
    }
    if (ret == RC_Success) {
        ret = StepAndFill(handle, request, processed, tuning, result);
    }
    return ret;
}

}  // namespace

extern "C" EIS_NOVAR_API uint32_t CalculateWarpInfo(void* handle, const void* param,
                                                    size_t paramSize, void* result,
                                                    size_t resultSize) EIS_ENTRY_TRY {
    EIS_LOGD_FLOW("Entering...");
    if (!CallArgumentsValid(::eis::platform::kLogError, __func__, handle, param, paramSize, result,
                            resultSize,
                            EIS_CALL_RECORDS(CalculateWarpInfoParam, CalculateWarpInfoResult))) {
        return RC_InvalidArgument;
    }
    EIS_TIMED_BLOCK(timer, "CalculateWarpInfo");
    auto* target = static_cast<EISTNRHandle*>(handle);
    EIS_LOGD_FLOW("enter[%s], streamType[%d], algoType[%d]", __func__, target->streamType,
                  target->controlAlgoType);
    const auto* request = static_cast<const CalculateWarpInfoParam*>(param);
    RetCode ret = CheckCalculateWarpInfoParam(request);
    if (ret != RC_Success) {
        EIS_LOGE("CheckCalculateWarpInfoParam failed, ret[%s]", RetCodeToString(ret));
        return ret;
    }
    ret = RequireStartedCore(*target, __func__);
    if (ret != RC_Success) {
        return ret;
    }
    ret = CheckCropSizes(*request);
    if (ret != RC_Success) {
        EIS_LOGE("CheckCalculateWarpInfoParam failed, ret[%s]", RetCodeToString(ret));
        return ret;
    }
    ret = RunFrame(*target, *request, *static_cast<CalculateWarpInfoResult*>(result));
    if (ret != RC_Success) {
        return ret;
    }
    EIS_LOGD_FLOW("Leaving...");
    timer.Close();
    return RC_Success;
}
EIS_ENTRY_CATCH
