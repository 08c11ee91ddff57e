#include "config/ParamSelection.h"

#include "common/base/Log.h"
#include "config/KeyedParams.h"

namespace Config {
namespace {

// Copies the record found (or the defaults when there is none) into `out`; true when found.
template <typename T>
bool CopySelection(const T* found, T& out) {
    out = found != nullptr ? *found : T();
    return found != nullptr;
}

// The resolution key of the EIS and OIS lookups: cropped kinds share the override's entries.
int32_t ResolutionKey(int32_t resolutionType, const CaliConversionInfo& info) {
    return resolutionType >= 2 && resolutionType <= 5 ? info.resolutionOverride : resolutionType;
}

bool NeedsTimingCorrection(int32_t resolutionType) {
    return resolutionType == 3 || resolutionType == 5;
}

}  // namespace

RetCode UpdateAFParams(PQXMLConfig& config, int32_t cameraIndex, AFParams& out) {
    if (!CopySelection(FindParams(config.af, cameraIndex), out)) {
        EIS_LOGD_IF(WorkflowOpen(), "UpdateAFParams fail! cameraIndex[%d] use default params",
                    cameraIndex);
    }
    EIS_LOGD_IF(WorkflowOpen(), "param_pq.xml cameraIndex[%d]", cameraIndex);
    out.Print();
    return RC_Success;
}

RetCode UpdateExpoParams(PQXMLConfig& config, int32_t cameraIndex, ExpoParams& out) {
    if (!CopySelection(FindParams(config.exposureTime, cameraIndex), out)) {
        EIS_LOGD_IF(WorkflowOpen(), "UpdateExpoParams fail! cameraIndex[%d] use default params",
                    cameraIndex);
    }
    EIS_LOGD_IF(WorkflowOpen(), "param_pq.xml cameraIndex[%d]", cameraIndex);
    out.Print();
    return RC_Success;
}

RetCode UpdateOISSensorParams(PQXMLConfig& config, int32_t cameraIndex, int32_t driverIC,
                              int32_t gyroSensor, int32_t actuatorType, int32_t sensorMode,
                              int32_t resolutionType, const CaliConversionInfo& info,
                              OISSensorParams& out) {
    const int32_t resolution = ResolutionKey(resolutionType, info);
    if (!CopySelection(FindParams(config.oisSensor, cameraIndex, driverIC, gyroSensor, actuatorType,
                                  sensorMode, resolution),
                       out)) {
        EIS_LOGD_IF(WorkflowOpen(),
                    "UpdateOISSensorParams fail! cameraIndex[%d] driverIC[%d]gyroSensor[%d] "
                    "actuatorType[%d] sensorMode[%d] resolutionType[%d] use default params",
                    cameraIndex, driverIC, gyroSensor, actuatorType, sensorMode, resolutionType);
    }
    EIS_LOGD_IF(WorkflowOpen(),
                "param_pq.xml cameraIndex[%d] driverIC[%d] gyroSensor[%d] actuatorType[%d], "
                "sensorMode[%d], resolutionType[%d]",
                cameraIndex, driverIC, gyroSensor, actuatorType, sensorMode, resolutionType);
    out.Print();
    if (NeedsTimingCorrection(resolutionType)) {
        CaliOISParamsConversion(info, out);
    }
    return RC_Success;
}

RetCode UpdateEISParams(PQXMLConfig& config, int32_t cameraIndex, int32_t gyroSensor,
                        int32_t sensorMode, int32_t resolutionType, int32_t fps,
                        int32_t cameraScene, CaliConversionInfo& info, EISParams& out) {
    const int32_t resolution = ResolutionKey(resolutionType, info);
    if (!CopySelection(FindParams(config.eis, cameraIndex, gyroSensor, sensorMode, resolution, fps,
                                  cameraScene),
                       out)) {
        EIS_LOGD_IF(WorkflowOpen(),
                    "UpdateEISParams fail! cameraIndex[%d] gyroSensor[%d]sensorMode[%d] "
                    "resolution[%d] fps[%d] cameraScene[%d] use default params",
                    cameraIndex, gyroSensor, sensorMode, resolutionType, fps, cameraScene);
    }
    EIS_LOGD_IF(WorkflowOpen(),
                "param_pq.xml cameraIndex[%d] gyroSensor[%d] sensorMode[%d] resolution[%d] "
                "fps[%d] cameraScene[%d]",
                cameraIndex, gyroSensor, sensorMode, resolutionType, fps, cameraScene);
    out.Print();
    if (NeedsTimingCorrection(resolutionType)) {
        CaliEISParamsConversion(info, out);
    }
    return RC_Success;
}

RetCode UpdateScalingModeParams(PQXMLConfig& config, int32_t cameraIndex, int32_t stabMode,
                                int32_t resolution, ScalingModeParams& out) {
    if (!CopySelection(FindParams(config.scalingMode, cameraIndex, stabMode, resolution), out)) {
        EIS_LOGD_IF(WorkflowOpen(),
                    "UpdateScalingModeParams fail! cameraIndex[%d] stabMode[%d] resolution[%d] "
                    "use default params",
                    cameraIndex, stabMode, resolution);
    }
    EIS_LOGD_IF(WorkflowOpen(), "param_pq.xml cameraIndex[%d] stabMode[%d] resolution[%d]",
                cameraIndex, stabMode, resolution);
    out.Print();
    return RC_Success;
}

RetCode UpdateRecedePadFreeParams(PQXMLConfig& config, int32_t fpsType, int32_t stabMode,
                                  int32_t resolution, RecedePadFreeParams& out) {
    if (!CopySelection(FindParams(config.recedePadFree, fpsType, stabMode, resolution), out)) {
        EIS_LOGD_IF(WorkflowOpen(),
                    "UpdateRecedePadFreeParams fail! fpsType[%d] stabMode[%d] resolution[%d] use "
                    "default params",
                    fpsType, stabMode, resolution);
    }
    EIS_LOGD_IF(WorkflowOpen(), "param_pq.xml fpsType[%d] stabMode[%d] resolution[%d]", fpsType,
                stabMode, resolution);
    out.Print();
    return RC_Success;
}

RetCode UpdatePathSmooth5DParams(PQXMLConfig& config, int32_t cameraIndex, int32_t algoType,
                                 int32_t stabMode, PathSmooth5DParams& out) {
    if (!CopySelection(FindParams(config.pathSmooth5D, cameraIndex, algoType, stabMode), out)) {
        EIS_LOGD_IF(WorkflowOpen(),
                    "UpdatePathSmooth5DParams fail! cameraIndex[%d] algoType[%d] stabMode[%d] use "
                    "default params",
                    cameraIndex, algoType, stabMode);
    }
    EIS_LOGD_IF(WorkflowOpen(), "param_pq.xml cameraIndex[%d] algoType[%d] stabMode[%d]",
                cameraIndex, algoType, stabMode);
    out.Print();
    return RC_Success;
}

RetCode UpdatePathSmooth3DParams(PQXMLConfig& config, int32_t cameraIndex, int32_t algoType,
                                 int32_t stabMode, PathSmooth3DParams& out) {
    if (!CopySelection(FindParams(config.pathSmooth3D, cameraIndex, algoType, stabMode), out)) {
        EIS_LOGD_IF(WorkflowOpen(),
                    "UpdatePathSmooth3DParams fail! cameraIndex[%d] algoType[%d] stabMode[%d] use "
                    "default params",
                    cameraIndex, algoType, stabMode);
    }
    EIS_LOGD_IF(WorkflowOpen(), "param_pq.xml cameraIndex[%d] algoType[%d] stabMode[%d]",
                cameraIndex, algoType, stabMode);
    out.Print();
    return RC_Success;
}

RetCode UpdateOISServeOnParams(PQXMLConfig& config, int32_t cameraIndex, OISServeOnParams& out) {
    if (!CopySelection(FindParams(config.oisServeOn, cameraIndex), out)) {
        EIS_LOGD_IF(WorkflowOpen(), "UpdateOISServeOnParams fail! cameraIndex[%d]", cameraIndex);
    }
    EIS_LOGD_IF(WorkflowOpen(), "param_pq.xml cameraIndex[%d]", cameraIndex);
    out.Print();
    return RC_Success;
}

RetCode UpdateDisFitParams(PQXMLConfig& config, int32_t cameraIndex, DisFitParams& out) {
    if (!CopySelection(FindParams(config.disFit, cameraIndex), out)) {
        EIS_LOGD_IF(WorkflowOpen(), "UpdateDisFitParam fail! cameraIndex[%d] use default params",
                    cameraIndex);
    }
    EIS_LOGD_IF(WorkflowOpen(), "param_pq.xml cameraIndex[%d]", cameraIndex);
    out.Print();
    return RC_Success;
}

RetCode UpdateDistortParams(PQXMLConfig& config, int32_t cameraIndex, int32_t cameraLensType,
                            DistortParams& out) {
    if (!CopySelection(FindParams(config.distortCorrection, cameraIndex, cameraLensType), out)) {
        EIS_LOGD_IF(WorkflowOpen(),
                    "DistortParams fail! cameraIndex[%d] cameraLensType[%d] use default params",
                    cameraIndex, cameraLensType);
    }
    EIS_LOGD_IF(WorkflowOpen(), "param_pq.xml cameraIndex[%d] cameraLensType[%d]", cameraIndex,
                cameraLensType);
    out.Print();
    return RC_Success;
}

RetCode UpdateRecedeStabilizationParams(PQXMLConfig& config, int32_t cameraIndex,
                                        RecedeStabilizationParams& out) {
    if (!CopySelection(FindParams(config.recedeStabilization, cameraIndex), out)) {
        EIS_LOGD_IF(WorkflowOpen(), "UpdateRecedeStabilizationParams fail! cameraIndex[%d]",
                    cameraIndex);
    }
    EIS_LOGD_IF(WorkflowOpen(), "param_pq.xml cameraIndex[%d]", cameraIndex);
    out.Print();
    return RC_Success;
}

}  // namespace Config
