// Selection of the param_pq.xml record that fits a request: each looks its keys up in the
// section's tree and copies the record found, or the section's defaults, into `out`. They never
// fail (always 0) and print `out`. Lookups may add placeholder nodes to the trees.
#pragma once

#include <cstdint>

#include "common/base/RetCode.h"
#include "config/CaliConversion.h"
#include "config/PQXMLConfig.h"

namespace Config {

RetCode UpdateAFParams(PQXMLConfig& config, int32_t cameraIndex, AFParams& out);
RetCode UpdateExpoParams(PQXMLConfig& config, int32_t cameraIndex, ExpoParams& out);
// Resolution types 2 to 5 are looked up under info.resolutionOverride; types 3 and 5 then get
// the timing correction.
RetCode UpdateOISSensorParams(PQXMLConfig& config, int32_t cameraIndex, int32_t driverIC,
                              int32_t gyroSensor, int32_t actuatorType, int32_t sensorMode,
                              int32_t resolutionType, const CaliConversionInfo& info,
                              OISSensorParams& out);
// As above; the correction also replaces info.rollingShutterTime by the corrected readout time.
RetCode UpdateEISParams(PQXMLConfig& config, int32_t cameraIndex, int32_t gyroSensor,
                        int32_t sensorMode, int32_t resolutionType, int32_t fps,
                        int32_t cameraScene, CaliConversionInfo& info, EISParams& out);
RetCode UpdateScalingModeParams(PQXMLConfig& config, int32_t cameraIndex, int32_t stabMode,
                                int32_t resolution, ScalingModeParams& out);
RetCode UpdateRecedePadFreeParams(PQXMLConfig& config, int32_t fpsType, int32_t stabMode,
                                  int32_t resolution, RecedePadFreeParams& out);
RetCode UpdatePathSmooth5DParams(PQXMLConfig& config, int32_t cameraIndex, int32_t algoType,
                                 int32_t stabMode, PathSmooth5DParams& out);
RetCode UpdatePathSmooth3DParams(PQXMLConfig& config, int32_t cameraIndex, int32_t algoType,
                                 int32_t stabMode, PathSmooth3DParams& out);
RetCode UpdateOISServeOnParams(PQXMLConfig& config, int32_t cameraIndex, OISServeOnParams& out);
RetCode UpdateDisFitParams(PQXMLConfig& config, int32_t cameraIndex, DisFitParams& out);
RetCode UpdateDistortParams(PQXMLConfig& config, int32_t cameraIndex, int32_t cameraLensType,
                            DistortParams& out);
RetCode UpdateRecedeStabilizationParams(PQXMLConfig& config, int32_t cameraIndex,
                                        RecedeStabilizationParams& out);

}  // namespace Config
