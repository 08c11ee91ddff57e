// The selection keys of a request and the tuning records it selects.
#pragma once

#include <cstdint>

#include "config/AlgoParams.h"
#include "config/CaliConversion.h"
#include "config/PQFlatParams.h"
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
