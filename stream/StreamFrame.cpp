// One request through the stream: the frame's tuning, its samples, its records, one step of the
// core and the summary of the frame due for output.
#include "common/base/Log.h"
#include "common/base/TimedBlock.h"
#include "core/EisHandle.h"
#include "stream/EisStream.h"
#include "stream/FrameRecords.h"
#include "stream/FrameTuning.h"
#include "stream/RequestSamples.h"

namespace {

using llong = long long;

// Every line of the steps below names the entry point they serve.
constexpr const char* kEntry = "CalculateWarpInfo";

// Stream types whose frames get rolling-shutter correction unless the switch detaches the grid.
bool ErsFlagOf(int32_t streamType) {
    return (streamType == 2 || streamType == 3) && !g_switch.gridDetachDisable;
}

// Passes the core's code through unchanged, so a caller can log and return in a single expression.
RetCode CoreStepFailed(const char* step, RetCode ret) {
    EIS_LOGE_IN(kEntry, "EIShandle::%s error! return ", step);
    return ret;
}

// The camera and OIS entries of the frame's camKey; RC_Error with one line when absent.
template <typename Map>
RetCode FindEntry(Map& map, const CalculateWarpInfoParam& request, int32_t camKey, const char* what,
                  typename Map::mapped_type*& out) {
    // Uses find because operator[] on a map would insert an empty entry for an unknown camera and
    // hide the error.
    auto found = map.find(camKey);
    if (found == map.end()) {
        EIS_LOGE_IN(kEntry, "cameraPos[%d] sensorId[%d] camKey[%d] not find %s",
                    request.cameraPosition, request.cameraIndex, camKey, what);
        return RC_Error;
    }
    // Points at the entry inside the map and not at a copy, so what a step stores through it, such
    // as the camera's focus range, is still there for later frames.
    out = &found->second;
    return RC_Success;
}

// Steps from the exposure-dependent parameters to the data manager.
RetCode DeliverSamples(EisStream& stream, const CalculateWarpInfoParam& request,
                       const FrameKeys& keys, const CameraSensorEntry& camera,
                       FrameTuning& tuning) {
    eisHandle& core = *stream.core;
    // These lists belong to the stream and are reused for each request, so every one of them has
    // to be rebuilt or cleared here before getDataInfo sees them.
    FrameSamples& samples = stream.scratch.requestSamples;
    BuildGyroSamples(request, samples);
    // Cleared outside the flag test; otherwise a frame with the flag at 0 would deliver the focus
    // sample of an earlier frame. The list ends up with one sample or none.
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
    // Looked up whatever the control flags say, so a camera whose frames are to pass needs an
    // entry in oisSensorMap even when its oisFlag is 0.
    RetCode ret = FindEntry(stream.tables.oisSensorMap, request, keys.camKey, "oisSensors", ois);
    if (ret == RC_Success) {
        // Completes the tuning with the OIS record. BuildOisSamples takes its gains and axis angle
        // from there, so this selection must come first.
        ret = SelectOisTuning(stream, request, keys, ois->config, tuning);
    }
    if (ret != RC_Success) {
        return ret;
    }
    BuildOisSamples(request, ois->config, tuning, samples);
    BuildFeatureSamples(request, tuning, samples);
    BuildSatSamples(request, samples);
    // The core receives all the lists in one call, after the last builder has run.
    ret = core.getDataInfo(samples);
    return ret == RC_Success ? RC_Success : CoreStepFailed("getDataInfo", ret);
}

// Frame and crop records, then the frame's assembly and weights in the core.
RetCode AssembleFrame(EisStream& stream, const CalculateWarpInfoParam& request,
                      const FrameKeys& keys, const CameraSensorEntry& camera,
                      const FrameTuning& tuning, const CurrentEISParams& current) {
    FrameStruct& frame = *stream.frameStruct;
    // The frame record belongs to the stream and outlives this function: the core is given it
    // below, and StepAndOutput later reads the exposure from it.
    FillFrameStruct(request, keys, camera, tuning, current, frame);
    EIS_LOGD_FLOW_IN(kEntry, "frameId: %d, sensorId: %d, focalLength: %f, camKey %u \n",
                     frame.frameId, frame.sensorId, frame.focalLength, frame.camKey);
    EIS_LOGD_FLOW_IN(kEntry, "frameTime_us: %lld, exposure_us: %d, rollingShutter_us: %d \n",
                     static_cast<llong>(frame.frameTime), frame.exposure_us, frame.rollingShutter);
    FillCropStruct(request, tuning, *stream.cropStruct);
    eisHandle& core = *stream.core;
    // Both records must be filled by now, since this call hands them to the core.
    RetCode ret = core.getFrameDataInfo(stream.cropStruct, stream.frameStruct);
    if (ret != RC_Success) {
        return CoreStepFailed("getFrameDataInfo", ret);
    }
    const AlgoInfo algoInfo = MakeAlgoInfo(stream.delayNum, tuning);
    EIS_LOGD_FLOW_IN(kEntry, "handle delayNum: %lld, algoInfo delayNum: %d \n",
                     static_cast<llong>(stream.start.eisAlgoConfig.imageDelayCount),
                     algoInfo.delayNum);
    // Follows getFrameDataInfo, so a frame the core refuses there never gets as far as setting its
    // algorithm values.
    ret = core.setAlgoInfo(algoInfo);
    return ret == RC_Success ? RC_Success : CoreStepFailed("setAlgoInfo", ret);
}

// Processing (when the stream runs), the output step and the output frame's summary.
RetCode StepAndOutput(EisStream& stream, const CalculateWarpInfoParam& request, bool processed,
                      const FrameTuning& tuning, FrameOutput& output) {
    eisHandle& core = *stream.core;
    EIS_LOGD_FLOW_IN(kEntry,
                     "streamType: [%d], frameId: [%d], isStreamStop: [%d], recordStreamStopFlag: "
                     "[%d] \n",
                     stream.streamType, request.index, request.isStreamStop,
                     stream.recordStreamStopFlag);
    RetCode ret = RC_Success;
    // Leaving out the processing is not a failure: ret stays RC_Success and the output steps below
    // still run, so the request gets its summary either way.
    if (processed) {
        // The enclosing braces end the timer's life right after process(), keeping the output step
        // out of the measurement.
        TimedBlock timer(kEntry, __LINE__, "process");
        ret = core.process();
    }
    if (ret != RC_Success) {
        return CoreStepFailed("process", ret);
    }
    // The output step comes before the two queries that fill the caller's output, and its failure
    // skips both.
    ret = core.getOutputWarpInfo();
    if (ret != RC_Success) {
        return CoreStepFailed("getOutputWarpInfo", ret);
    }
    core.isFrameNotReady(output.isDelayFilling);
    ret = core.getSingleFrameInfo(output.summary);
    if (ret != RC_Success) {
        return CoreStepFailed("getSingleFrameInfo", ret);
    }
    // Takes the exposure from the record AssembleFrame filled for this request, so that step must
    // have run. With a threshold of 10000, an exposure of 8000 advises mode 1 without feature
    // evaluation, and 10000 advises mode 2 with it.
    output.oisAdvice =
        AdviseOisMode(tuning.oisServeOn.expoThresh.value, stream.frameStruct->exposure_us);
    return RC_Success;
}

}  // namespace

// Takes one request from its keys to its output and stops at the first step that fails, returning
// that step's code. The output is passed only to StepAndOutput, so after an earlier failure it is
// as the caller supplied it. Nothing is rolled back: samples or records already given to the core
// stay there.
RetCode EisStream::RunFrame(const CalculateWarpInfoParam& request, FrameOutput& output) {
    const FrameKeys keys = ComputeFrameKeys(request, start.resolutionType);
    CameraSensorEntry* camera = nullptr;
    RetCode ret = FindEntry(tables.camSensorMap, request, keys.camKey, "cameraSensorParam", camera);
    if (ret != RC_Success) {
        return ret;
    }
    // Starts anew for each request and is filled in two stages: SelectFrameTuning covers
    // everything up to the exposure record, and DeliverSamples adds the OIS record.
    FrameTuning tuning;
    ret = SelectFrameTuning(*this, request, keys, *camera, tuning);
    if (ret != RC_Success) {
        return ret;
    }
    // Depends on the stream type and the switch, not on the tuning: type 2 gives 1 while
    // gridDetachDisable is off, and type 1 gives 0.
    const int32_t ersFlag = ErsFlagOf(streamType) ? 1 : 0;
    EIS_LOGD_FLOW_IN(kEntry, "ErsFlag:%d, streamType:%d", ersFlag, streamType);
    eisHandle& stabiliser = *core;
    CurrentEISParams current{};
    // Needs the EIS and exposure records selected above; its result goes into the frame record in
    // AssembleFrame.
    ret = stabiliser.GetCurrentEISParams(tuning.eis, tuning.expo, request.exposureTime, current);
    if (ret != RC_Success) {
        EIS_LOGE_IN(kEntry, "GetCurrentEISParams failed, ret[%s]", RetCodeToString(ret));
        return ret;
    }
    EIS_LOGD_FLOW_IN(kEntry, "curFocalLength: %f, curGyroOffset: %f, curRollingShutterTime: %f",
                     current.focalLength, current.gyroOffset, tuning.sizeInfo.rollingShutterTime);
    // Works with recordStreamStopFlag, which outlives the request, so it is called once here and
    // the answer is kept for StepAndOutput.
    const bool processed =
        stabiliser.TrackStreamStop(request.isStreamStop != 0, recordStreamStopFlag);
    const Config::ControlFlagParams& flags = tuning.controlFlag;
    // Filled by position in the order fovc, ldc, sat, dis, ois, ers; the first five come from the
    // tuning and the last was worked out above.
    ret = stabiliser.initFrameControlFlag(ControlFlags{flags.fovcFlag.value, flags.ldcFlag.value,
                                                       flags.satFlag.value, flags.disFlag.value,
                                                       flags.oisFlag.value, ersFlag});
    if (ret != RC_Success) {
        return CoreStepFailed("initFrameControlFlag", ret);
    }
    // The order matters: DeliverSamples may still change the tuning, whereas the two later steps
    // take it as const and rely on it being complete. Each of them runs only if the one before
    // succeeded.
    ret = DeliverSamples(*this, request, keys, *camera, tuning);
    if (ret == RC_Success) {
        ret = AssembleFrame(*this, request, keys, *camera, tuning, current);
    }
    if (ret == RC_Success) {
        ret = StepAndOutput(*this, request, processed, tuning, output);
    }
    return ret;
}
