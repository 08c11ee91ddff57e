// The tuning records one request selects: keys from the request, then every param_pq.xml and
// param_algo.xml group the frame needs, each started from its built-in defaults.
#pragma once

#include "api/EISTNRHandle.h"
#include "common/base/RetCode.h"
#include "config/AlgoParams.h"
#include "config/CaliConversion.h"
#include "config/PQKeyedParams.h"
#include "eis_novar.h"

struct FrameKeys {
    int32_t camKey;
    int32_t fpsType;        // 1: 30 fps, 2: 60 fps, 3: dynamic, -1: any other rate
    int32_t resolutionKey;  // the stream's resolution type 0..9, else -1
};

FrameKeys ComputeFrameKeys(const CalculateWarpInfoParam& request, int32_t resolutionType);

struct FrameTuning {
    Config::AFParams af;
    Config::EISParams eis;
    Config::DistortParams distort;
    Config::RecedeStabilizationParams recedeStabilization;
    Config::ScalingModeParams scalingMode;
    Config::RecedePadFreeParams recedePadFree;
    Config::PathSmooth5DParams pathSmooth5D;
    Config::PathSmooth3DParams pathSmooth3D;
    Config::OISServeOnParams oisServeOn;
    Config::DisFitParams disFit;
    Config::MarginRelaxParams marginRelax;
    Config::ControlFlagParams controlFlag;
    Config::ExpoParams expo;
    Config::OISSensorParams oisSensor;
    // EIS crop source size, readout (corrected by the EIS selection) and default size.
    Config::CaliConversionInfo sizeInfo{};
};

// Everything up to the exposure record, in request order. On failure the step's line is written
// and its code returned (RC_Error for the param_pq.xml lookups after AF). The camera's focus
// range is stored in its entry.
RetCode SelectFrameTuning(EISTNRHandle& handle, const CalculateWarpInfoParam& request,
                          const FrameKeys& keys, CameraSensorEntry& camera, FrameTuning& tuning);

// The OIS record of the frame's actuator.
RetCode SelectOisTuning(EISTNRHandle& handle, const CalculateWarpInfoParam& request,
                        const FrameKeys& keys, const OISSensorConfig& ois, FrameTuning& tuning);
