/*
 * Selects the tuning values that apply to one frame. The request is first reduced to lookup keys,
 * then SelectFrameTuning runs the general lookups and SelectOisTuning the actuator's, both writing
 * into the same FrameTuning. Each tries the stream's cache first and falls back to the full
 * lookups, storing the result only when they all succeed. The OIS lookup reads the size record
 * that the frame selection fills, so the frame selection has to come first. A lookup failure ends
 * the selection at once and is logged with its own code, which may differ from the code returned.
 */
#include "stream/FrameTuning.h"

#include <utility>

#include "common/base/Log.h"
#include "common/base/TimedBlock.h"
#include "config/AlgoXMLConfig.h"
#include "config/ParamSelection.h"
#include "config/SelectionKeys.h"
#include "stream/SensorTables.h"
#include "stream/TuningCache.h"

namespace {

// Every line names the entry point the selection serves.
constexpr const char* kEntry = "CalculateWarpInfo";
// Resolution key used for resolution types 2 to 5 in the size record.
constexpr int32_t kResolutionOverride = 2;
// Stabilisation mode key of the scaling and pad-free lookups.
constexpr int32_t kVideoStabMode = 1;
constexpr int32_t kMaxResolutionType = 9;

// Takes two codes so that the log keeps the lookup's real cause while the caller may get a more
// general one.
RetCode Failed(const char* step, RetCode ret, RetCode reported) {
    EIS_LOGE_IN(kEntry, "%s failed, ret[%s]", step, RetCodeToString(ret));
    return reported;
}

// One param_pq.xml lookup in its timed block; any failure is reported as RC_Error.
template <typename Lookup>
RetCode TimedLookup(const char* name, Lookup&& lookup) {
    // The timer stays in scope until the return, so the failure line is written while the block is
    // still open.
    TimedBlock timer(kEntry, __LINE__, name);
    const RetCode ret = lookup();
    return ret == RC_Success ? RC_Success : Failed(name, ret, RC_Error);
}

RetCode SelectEis(EisStream& stream, const CalculateWarpInfoParam& request, const FrameKeys& keys,
                  FrameTuning& tuning) {
    EIS_LOGD_FLOW_IN(kEntry,
                     "camKey[%d], gyroType[%d], camSensorMode[%d], resolutionType[%d], "
                     "fpsType[%d], cameraScene[%d]",
                     keys.camKey, stream.start.gyroSensor.gyroType, request.camSensorMode,
                     keys.resolutionKey, keys.fpsType, stream.start.cameraScene);
    // The lookup also takes tuning.sizeInfo, so the caller must have filled it before this point.
    RetCode ret = TimedLookup("UpdateEISParams", [&] {
        return Config::UpdateEISParams(*stream.configuration.pqConfig, keys.camKey,
                                       stream.start.gyroSensor.gyroType, request.camSensorMode,
                                       keys.resolutionKey, keys.fpsType, stream.start.cameraScene,
                                       tuning.sizeInfo, tuning.eis);
    });
    EIS_LOGD_FLOW_IN(kEntry, "eisParams: %f, %f, %f, %f", tuning.eis.gyroOffsetLower.value,
                     tuning.eis.focalLengthLower.value, tuning.eis.gyroOffsetUpper.value,
                     tuning.eis.focalLengthUpper.value);
    return ret;
}

// Runs four lookups in a fixed order and returns at the first failure, so after an error the later
// groups in tuning keep their previous contents. Callers must not use a tuning record whose
// selection failed.
RetCode SelectGeometry(EisStream& stream, const FrameKeys& keys, int32_t lensType,
                       FrameTuning& tuning) {
    Config::PQXMLConfig& pq = *stream.configuration.pqConfig;
    RetCode ret = TimedLookup("UpdateDistortParams", [&] {
        return Config::UpdateDistortParams(pq, keys.camKey, lensType, tuning.distort);
    });
    if (ret != RC_Success) {
        return ret;
    }
    EIS_LOGD_FLOW_IN(kEntry, "distortParams: %d, %d, %d, %d, %s", tuning.distort.ldcCaliWidth.value,
                     tuning.distort.ldcCaliHeight.value, tuning.distort.ldcTableWidth.value,
                     tuning.distort.ldcTableHeight.value,
                     tuning.distort.ldcTableName.value.c_str());
    ret = TimedLookup("UpdateRecedeStabilizationParams", [&] {
        return Config::UpdateRecedeStabilizationParams(pq, keys.camKey, tuning.recedeStabilization);
    });
    if (ret != RC_Success) {
        return ret;
    }
    ret = TimedLookup("UpdateScalingModeParams", [&] {
        return Config::UpdateScalingModeParams(pq, keys.camKey, kVideoStabMode, keys.resolutionKey,
                                               tuning.scalingMode);
    });
    if (ret != RC_Success) {
        return ret;
    }
    // Unlike the three lookups above, this one is keyed by frame-rate type and not by camKey, so
    // cameras with the same frame-rate type and resolution key share its values.
    return TimedLookup("UpdateRecedePadFreeParams", [&] {
        return Config::UpdateRecedePadFreeParams(pq, keys.fpsType, kVideoStabMode,
                                                 keys.resolutionKey, tuning.recedePadFree);
    });
}

// Both path lookups depend on the active algorithm kind and the stream type as well as the camera,
// which is why FrameKeyOf includes those two stream values.
RetCode SelectSmoothing(EisStream& stream, const FrameKeys& keys, FrameTuning& tuning) {
    Config::PQXMLConfig& pq = *stream.configuration.pqConfig;
    RetCode ret = TimedLookup("UpdatePathSmooth5DParams", [&] {
        return Config::UpdatePathSmooth5DParams(pq, keys.camKey, stream.controlAlgoType,
                                                stream.streamType, tuning.pathSmooth5D);
    });
    if (ret != RC_Success) {
        return ret;
    }
    ret = TimedLookup("UpdatePathSmooth3DParams", [&] {
        return Config::UpdatePathSmooth3DParams(pq, keys.camKey, stream.controlAlgoType,
                                                stream.streamType, tuning.pathSmooth3D);
    });
    if (ret != RC_Success) {
        return ret;
    }
    ret = TimedLookup("UpdateOISServeOnParams", [&] {
        return Config::UpdateOISServeOnParams(pq, keys.camKey, tuning.oisServeOn);
    });
    if (ret != RC_Success) {
        return ret;
    }
    // Called directly, without a timed block, so the conversion to RC_Error that TimedLookup does
    // for the others is written out here.
    ret = Config::UpdateDisFitParams(pq, keys.camKey, tuning.disFit);
    if (ret != RC_Success) {
        return Failed("UpdateDisFitParam", ret, RC_Error);
    }
    tuning.marginRelax = pq.marginRelax.params;  // flat: the same for every frame, not printed
    return RC_Success;
}

}  // namespace

FrameKeys ComputeFrameKeys(const CalculateWarpInfoParam& request, int32_t resolutionType) {
    FrameKeys keys{};
    keys.camKey = CamKey(request.cameraPosition, request.cameraIndex);
    // Bit 0 of the flag says dynamic, here as in every tuning lookup and in the tuning checker.
    keys.fpsType = Config::GetFpsType(request.isDynamicFps, request.frameRate);
    // Types 0 to 9 pass through and everything else becomes -1: 9 stays 9, while 10 and -3 both
    // give -1. Requests with different out-of-range types thus share one key, in the lookups and
    // in the cache.
    keys.resolutionKey =
        resolutionType >= 0 && resolutionType <= kMaxResolutionType ? resolutionType : -1;
    return keys;
}

namespace {

// The stream's cache of selections, or null while a switch shows them.
TuningCache* UsableCache(EisStream& stream) {
    return TuningCache::Usable() ? &stream.configuration.tuningCache : nullptr;
}

// The focus range lives on the camera entry as well as in the tuning record. It has to be copied
// on a cache hit too, otherwise the camera would keep the range of whichever frame last ran the
// full lookups.
void KeepFocusRange(const Config::AFParams& af, CameraSensorEntry& camera) {
    camera.minLensPosCode = af.minLensPosCode.value;
    camera.maxLensPosCode = af.maxLensPosCode.value;
    camera.maxFactor = af.maxFactor.value;
}

// Every lookup of SelectFrameTuning, in request order.
RetCode SelectFrameTuningAfresh(EisStream& stream, const CalculateWarpInfoParam& request,
                                const FrameKeys& keys, CameraSensorEntry& camera,
                                FrameTuning& tuning) {
    // Failures of this lookup, the control flag and the exposure parameters return their own code,
    // whereas those inside the three Select helpers arrive as RC_Error.
    RetCode ret = Config::UpdateAFParams(*stream.configuration.pqConfig, keys.camKey, tuning.af);
    if (ret != RC_Success) {
        return Failed("UpdateAFParams", ret, ret);
    }
    // Done before the remaining lookups, so the camera keeps this new range even if one of them
    // fails.
    KeepFocusRange(tuning.af, camera);
    // Must be filled before SelectEis, which passes it on, and it is read again later by the OIS
    // lookup. The default resolution is the stream's, so it may have been overridden by a tuning
    // file.
    tuning.sizeInfo = Config::CaliConversionInfo{request.cropInfo.eis.srcWidth,
                                                 request.cropInfo.eis.srcHeight,
                                                 request.rollingShutterTime,
                                                 stream.configuration.defaultResolution.width,
                                                 stream.configuration.defaultResolution.height,
                                                 kResolutionOverride};
    ret = SelectEis(stream, request, keys, tuning);
    // Each group runs only if the one before it succeeded; the single check after them returns the
    // first failure, already logged by the helper.
    if (ret == RC_Success) {
        ret = SelectGeometry(stream, keys, camera.config.lensType, tuning);
    }
    if (ret == RC_Success) {
        ret = SelectSmoothing(stream, keys, tuning);
    }
    if (ret != RC_Success) {
        return ret;
    }
    // The only lookup here that reads algoConfig; the others read pqConfig.
    ret = Config::UpdateControlFlag(*stream.configuration.algoConfig, tuning.controlFlag);
    if (ret != RC_Success) {
        return Failed("UpdateControlFlag", ret, ret);
    }
    ret = Config::UpdateExpoParams(*stream.configuration.pqConfig, keys.camKey, tuning.expo);
    return ret == RC_Success ? RC_Success : Failed("UpdatexpoParams", ret, ret);
}

// The OIS lookup with its workflow lines.
RetCode SelectOisTuningAfresh(EisStream& stream, const CalculateWarpInfoParam& request,
                              const FrameKeys& keys, const OISSensorConfig& ois,
                              FrameTuning& tuning) {
    // tuning.sizeInfo is an input here, so tuning must be the record that SelectFrameTuning filled
    // for the same frame. Only tuning.oisSensor is meant to receive the result.
    const RetCode ret = Config::UpdateOISSensorParams(
        *stream.configuration.pqConfig, keys.camKey, ois.driveric, stream.start.gyroSensor.gyroType,
        ois.actuatorType, request.camSensorMode, keys.resolutionKey, tuning.sizeInfo,
        tuning.oisSensor);
    if (ret != RC_Success) {
        return Failed("UpdateOISSensorParams", ret, ret);
    }
    EIS_LOGD_FLOW_IN(kEntry,
                     "camKey[%d], driveric[%d], gyroType[%d], actuatorType[%d], "
                     "camSensorMode[%d], resolutionType[%d]",
                     keys.camKey, ois.driveric, stream.start.gyroSensor.gyroType, ois.actuatorType,
                     request.camSensorMode, keys.resolutionKey);
    const Config::OISSensorParams& o = tuning.oisSensor;
    EIS_LOGD_FLOW_IN(kEntry,
                     "translationGainX: [%f], translationGainY: [%f], oisAxisAngle: [%d], "
                     "offsetTime: [%f]",
                     o.translationGainX.value, o.translationGainY.value, o.oisAxisAngle.value,
                     o.offsetTime.value);
    EIS_LOGD_FLOW_IN(kEntry, "oisSensorParam: %f, %f, %f, %f", o.translationGainX.value,
                     o.translationGainY.value, static_cast<double>(o.oisAxisAngle.value),
                     o.offsetTime.value);
    return RC_Success;
}

// The key of every value the frame's selections read.
TuningKey FrameKeyOf(const EisStream& stream, const CalculateWarpInfoParam& request,
                     const FrameKeys& keys, const CameraSensorEntry& camera) {
    TuningKey key;
    // A lookup that starts to depend on another request, stream or camera value needs that value
    // added here, or a frame would recall a selection made for different input. The camera's
    // position and index enter through camKey. The stabilisation mode and resolution override are
    // constants and need no entry, and the tuning files need none because every start empties the
    // cache.
    key.values = {TuningKey::Bits(keys.camKey),
                  TuningKey::Bits(keys.fpsType),
                  TuningKey::Bits(keys.resolutionKey),
                  TuningKey::Bits(request.camSensorMode),
                  TuningKey::Bits(request.cropInfo.eis.srcWidth),
                  TuningKey::Bits(request.cropInfo.eis.srcHeight),
                  TuningKey::Bits(request.rollingShutterTime),
                  TuningKey::Bits(stream.configuration.defaultResolution.width),
                  TuningKey::Bits(stream.configuration.defaultResolution.height),
                  TuningKey::Bits(stream.start.gyroSensor.gyroType),
                  TuningKey::Bits(stream.start.cameraScene),
                  TuningKey::Bits(stream.controlAlgoType),
                  TuningKey::Bits(stream.streamType),
                  TuningKey::Bits(camera.config.lensType)};
    return key;
}

}  // namespace

// On a hit the camera's focus range is restored from the recalled tuning, so the caller sees the
// same effects as after a full selection. While the cache is not usable, every frame goes through
// all the lookups and nothing is stored.
RetCode SelectFrameTuning(EisStream& stream, const CalculateWarpInfoParam& request,
                          const FrameKeys& keys, CameraSensorEntry& camera, FrameTuning& tuning) {
    TuningCache* cache = UsableCache(stream);
    if (cache == nullptr) {
        return SelectFrameTuningAfresh(stream, request, keys, camera, tuning);
    }
    const TuningKey key = FrameKeyOf(stream, request, keys, camera);
    if (cache->RecallFrame(key, tuning)) {
        KeepFocusRange(tuning.af, camera);
        return RC_Success;
    }
    const RetCode ret = SelectFrameTuningAfresh(stream, request, keys, camera, tuning);
    // A failed selection is not stored, since the record may be only partly filled; the next frame
    // with the same key therefore tries the lookups again and logs any failure again.
    if (ret == RC_Success) {
        cache->StoreFrame(key, tuning);
    }
    return ret;
}

RetCode SelectOisTuning(EisStream& stream, const CalculateWarpInfoParam& request,
                        const FrameKeys& keys, const OISSensorConfig& ois, FrameTuning& tuning) {
    TuningCache* cache = UsableCache(stream);
    // The camera entry is needed only to build the key, which includes its lens type. If the
    // camera is not in the table there is no complete key, so the lookup runs uncached instead of
    // failing.
    const auto camera = stream.tables.camSensorMap.find(keys.camKey);
    if (cache == nullptr || camera == stream.tables.camSensorMap.end()) {
        return SelectOisTuningAfresh(stream, request, keys, ois, tuning);
    }
    // The OIS lookup also depends on the actuator's driveric and actuatorType, which the frame key
    // lacks, so the key is derived from both the frame key and ois.
    const TuningKey key =
        TuningCache::OisKeyOf(FrameKeyOf(stream, request, keys, camera->second), ois);
    // Only the OIS group is recalled, leaving the values already chosen by SelectFrameTuning in
    // place.
    if (cache->RecallOis(key, tuning.oisSensor)) {
        return RC_Success;
    }
    const RetCode ret = SelectOisTuningAfresh(stream, request, keys, ois, tuning);
    if (ret == RC_Success) {
        cache->StoreOis(key, tuning.oisSensor);
    }
    return ret;
}
