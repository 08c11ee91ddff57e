/*
 * Serves each request by walking one section's tree and handing the caller its own copy of the
 * record. Every update goes through SelectParams, which copies, logs and prints; the EIS and OIS
 * sensor updates also remap the resolution key before the lookup and may correct timing after it.
 * A miss still returns RC_Success with default values, so callers cannot detect it from the code.
 * Lookups can add nodes, which is why the config is not const and one config must not be used by
 * two threads at once.
 */
#include "config/ParamSelection.h"

#include <cstdarg>

#include "common/base/Log.h"
#include "common/bounded/BoundedFormat.h"
#include "config/KeyedParams.h"

namespace Config {
namespace {

// Copies the record found (or the defaults when there is none) into `out`; true when found.
template <typename T>
bool CopySelection(const T* found, T& out) {
    // Overwrites the whole of `out`, so nothing from an earlier request survives a miss. As `out`
    // is a copy, later changes to it do not reach the tree.
    out = found != nullptr ? *found : T();
    return found != nullptr;
}

// The resolution key of the EIS and OIS lookups: cropped kinds share the override's entries.
int32_t ResolutionKey(int32_t resolutionType, const CaliConversionInfo& info) {
    // With an override of 1, type 4 is looked up as 1, while types 1 and 6 stay as they are. A
    // type of -1 also passes through and selects the any-value child.
    return resolutionType >= 2 && resolutionType <= 5 ? info.resolutionOverride : resolutionType;
}

// A workflow debug line written on behalf of `function`; `format` takes the selection keys (all
// %d). Nothing is formatted while the switch is off.
void SelectionLine(const char* function, const char* format, ...) {
    // Leaving before va_start means this early return owes no va_end.
    if (!WorkflowOpen()) {
        return;
    }
    char text[512];
    va_list args;
    va_start(args, format);
    const int written = vsprintf_s(text, sizeof(text), format, args);
    va_end(args);
    // A negative result means formatting failed, and the line is dropped. The finished text goes
    // through "%s" so that a percent sign in it is not read as a format.
    if (written >= 0) {
        EIS_LOGD_IN(function, "%s", text);
    }
}

// The selection behind every Update...Params: the record found for the keys (or the defaults)
// into `out`, the failure line when there was none, the key line, and the record's print.
template <typename T, typename... Keys>
void SelectParams(const char* function, const T* found, T& out, const char* failFormat,
                  const char* keyFormat, Keys... keys) {
    // On a miss two lines appear, this one and then the key line. The casts to int make every key
    // match the %d that the variadic call expects, and both formats must name as many keys as are
    // passed, in the same order.
    if (!CopySelection(found, out)) {
        SelectionLine(function, failFormat, static_cast<int>(keys)...);
    }
    SelectionLine(function, keyFormat, static_cast<int>(keys)...);
    // Runs before the timing correction of the EIS and OIS sensor updates, so for types 3 and 5 it
    // shows the values before correction.
    out.Print();
}

// A subset of the types that ResolutionKey remaps: 2 and 4 take the override's record unchanged, 3
// and 5 take it and are then corrected.
bool NeedsTimingCorrection(int32_t resolutionType) {
    return resolutionType == 3 || resolutionType == 5;
}

}  // namespace

// `__func__` has to be expanded here rather than in SelectParams, otherwise every line would be
// logged under the helper's name.
RetCode UpdateAFParams(PQXMLConfig& config, int32_t cameraIndex, AFParams& out) {
    SelectParams(__func__, FindParams(config.af, cameraIndex), out,
                 "UpdateAFParams fail! cameraIndex[%d] use default params",
                 "param_pq.xml cameraIndex[%d]", cameraIndex);
    return RC_Success;
}

RetCode UpdateExpoParams(PQXMLConfig& config, int32_t cameraIndex, ExpoParams& out) {
    SelectParams(__func__, FindParams(config.exposureTime, cameraIndex), out,
                 "UpdateExpoParams fail! cameraIndex[%d] use default params",
                 "param_pq.xml cameraIndex[%d]", cameraIndex);
    return RC_Success;
}

RetCode UpdateOISSensorParams(PQXMLConfig& config, int32_t cameraIndex, int32_t driverIC,
                              int32_t gyroSensor, int32_t actuatorType, int32_t sensorMode,
                              int32_t resolutionType, const CaliConversionInfo& info,
                              OISSensorParams& out) {
    const int32_t resolution = ResolutionKey(resolutionType, info);
    // The lookup takes the remapped key but the log takes the requested type: for type 3 with an
    // override of 1, the tree is searched for 1 and the line reads 3.
    SelectParams(__func__,
                 FindParams(config.oisSensor, cameraIndex, driverIC, gyroSensor, actuatorType,
                            sensorMode, resolution),
                 out,
                 "UpdateOISSensorParams fail! cameraIndex[%d] driverIC[%d]gyroSensor[%d] "
                 "actuatorType[%d] sensorMode[%d] resolutionType[%d] use default params",
                 "param_pq.xml cameraIndex[%d] driverIC[%d] gyroSensor[%d] actuatorType[%d], "
                 "sensorMode[%d], resolutionType[%d]",
                 cameraIndex, driverIC, gyroSensor, actuatorType, sensorMode, resolutionType);
    // Tests the requested type, since the remapped key no longer tells a cropped kind from its
    // override. The correction also applies to defaults after a miss, and it changes only `out`,
    // so the next request starts from the uncorrected record.
    if (NeedsTimingCorrection(resolutionType)) {
        CaliOISParamsConversion(info, out);
    }
    return RC_Success;
}

// `info` is written as well as read: for types 3 and 5 a caller that still needs the original
// rollingShutterTime must save it before the call.
RetCode UpdateEISParams(PQXMLConfig& config, int32_t cameraIndex, int32_t gyroSensor,
                        int32_t sensorMode, int32_t resolutionType, int32_t fps,
                        int32_t cameraScene, CaliConversionInfo& info, EISParams& out) {
    const int32_t resolution = ResolutionKey(resolutionType, info);
    SelectParams(
        __func__,
        FindParams(config.eis, cameraIndex, gyroSensor, sensorMode, resolution, fps, cameraScene),
        out,
        "UpdateEISParams fail! cameraIndex[%d] gyroSensor[%d]sensorMode[%d] "
        "resolution[%d] fps[%d] cameraScene[%d] use default params",
        "param_pq.xml cameraIndex[%d] gyroSensor[%d] sensorMode[%d] resolution[%d] "
        "fps[%d] cameraScene[%d]",
        cameraIndex, gyroSensor, sensorMode, resolutionType, fps, cameraScene);
    if (NeedsTimingCorrection(resolutionType)) {
        CaliEISParamsConversion(info, out);
    }
    return RC_Success;
}

// The keys must follow the attribute order of the section, because each tree level is matched by
// position. All are int32_t, so swapping two compiles and quietly selects another record or the
// defaults. The resolution is used as given, without the override.
RetCode UpdateScalingModeParams(PQXMLConfig& config, int32_t cameraIndex, int32_t stabMode,
                                int32_t resolution, ScalingModeParams& out) {
    SelectParams(__func__, FindParams(config.scalingMode, cameraIndex, stabMode, resolution), out,
                 "UpdateScalingModeParams fail! cameraIndex[%d] stabMode[%d] resolution[%d] "
                 "use default params",
                 "param_pq.xml cameraIndex[%d] stabMode[%d] resolution[%d]", cameraIndex, stabMode,
                 resolution);
    return RC_Success;
}

// The first level is the frame rate type, not the camera. A type of -1, as GetFpsType returns for
// 24 fps with bit 0 clear, goes to the any-value child.
RetCode UpdateRecedePadFreeParams(PQXMLConfig& config, int32_t fpsType, int32_t stabMode,
                                  int32_t resolution, RecedePadFreeParams& out) {
    SelectParams(__func__, FindParams(config.recedePadFree, fpsType, stabMode, resolution), out,
                 "UpdateRecedePadFreeParams fail! fpsType[%d] stabMode[%d] resolution[%d] use "
                 "default params",
                 "param_pq.xml fpsType[%d] stabMode[%d] resolution[%d]", fpsType, stabMode,
                 resolution);
    return RC_Success;
}

// The fallback to -1 works per level and never returns to a higher one. With records at (0,-1,1)
// and (0,2,3), a request for (0,2,1) enters child 2, finds neither 1 nor -1 there and ends with
// defaults, though the first record would have matched.
RetCode UpdatePathSmooth5DParams(PQXMLConfig& config, int32_t cameraIndex, int32_t algoType,
                                 int32_t stabMode, PathSmooth5DParams& out) {
    SelectParams(__func__, FindParams(config.pathSmooth5D, cameraIndex, algoType, stabMode), out,
                 "UpdatePathSmooth5DParams fail! cameraIndex[%d] algoType[%d] stabMode[%d] use "
                 "default params",
                 "param_pq.xml cameraIndex[%d] algoType[%d] stabMode[%d]", cameraIndex, algoType,
                 stabMode);
    return RC_Success;
}

// Takes the same keys as the 5D update but searches its own tree, so a record in one section does
// not stand in for the other.
RetCode UpdatePathSmooth3DParams(PQXMLConfig& config, int32_t cameraIndex, int32_t algoType,
                                 int32_t stabMode, PathSmooth3DParams& out) {
    SelectParams(__func__, FindParams(config.pathSmooth3D, cameraIndex, algoType, stabMode), out,
                 "UpdatePathSmooth3DParams fail! cameraIndex[%d] algoType[%d] stabMode[%d] use "
                 "default params",
                 "param_pq.xml cameraIndex[%d] algoType[%d] stabMode[%d]", cameraIndex, algoType,
                 stabMode);
    return RC_Success;
}

// `out` receives the defaults on a miss here too, although the failure line does not mention them.
RetCode UpdateOISServeOnParams(PQXMLConfig& config, int32_t cameraIndex, OISServeOnParams& out) {
    SelectParams(__func__, FindParams(config.oisServeOn, cameraIndex), out,
                 "UpdateOISServeOnParams fail! cameraIndex[%d]", "param_pq.xml cameraIndex[%d]",
                 cameraIndex);
    return RC_Success;
}

RetCode UpdateDisFitParams(PQXMLConfig& config, int32_t cameraIndex, DisFitParams& out) {
    SelectParams(__func__, FindParams(config.disFit, cameraIndex), out,
                 "UpdateDisFitParam fail! cameraIndex[%d] use default params",
                 "param_pq.xml cameraIndex[%d]", cameraIndex);
    return RC_Success;
}

// Camera and lens type are separate levels, so a record meant for every lens of a camera belongs
// under lens type -1.
RetCode UpdateDistortParams(PQXMLConfig& config, int32_t cameraIndex, int32_t cameraLensType,
                            DistortParams& out) {
    SelectParams(__func__, FindParams(config.distortCorrection, cameraIndex, cameraLensType), out,
                 "DistortParams fail! cameraIndex[%d] cameraLensType[%d] use default params",
                 "param_pq.xml cameraIndex[%d] cameraLensType[%d]", cameraIndex, cameraLensType);
    return RC_Success;
}

RetCode UpdateRecedeStabilizationParams(PQXMLConfig& config, int32_t cameraIndex,
                                        RecedeStabilizationParams& out) {
    SelectParams(__func__, FindParams(config.recedeStabilization, cameraIndex), out,
                 "UpdateRecedeStabilizationParams fail! cameraIndex[%d]",
                 "param_pq.xml cameraIndex[%d]", cameraIndex);
    return RC_Success;
}

}  // namespace Config
