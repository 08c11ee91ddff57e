// The crop description of one frame: sensor, image-processor and EIS sizes, zoom state and the
// margin and feature-filter tuning that travels with it. Sizes are pixels.
#pragma once

#include <cstdint>

struct CropStruct {
    float sensorfullWidth;
    float sensorfullHeight;
    float sensoroutWidth;
    float sensoroutHeight;
    float reserved0;  // zero
    float reserved1;  // zero
    float ipefullWidth;
    float ipefullHeight;
    float ipeoutWidth;
    float ipeoutHeight;
    float ipeExtra0;  // not written by the request; carried into PadFree
    float ipeExtra1;
    // The crop window: srcW, srcH, dstW, dstH and the two EIS extras. Crop strategies, FOV
    // compensation and lens distortion change dstW and dstH only.
    float srcW;
    float srcH;
    float dstW;
    float dstH;
    float eisExtra0;  // not written by the request; carried into PadFree and the warp result
    float eisExtra1;
    float srcWCopy;  // equal to srcW; scales the feature displacement threshold
    float srcHCopy;
    float dstWOri;  // destination window before any adjustment
    float dstHOri;
    float eisExtraCopy0;
    float eisExtraCopy1;
    float zoomMin;
    float zoomMax;
    float zoomratio;     // current zoom ratio of the frame
    float inSensorZoom;  // zoom ratio reached inside the sensor
    int32_t cropMode;    // key of the crop strategy
    float baseCropRatio;
    float baseCropRatioCopy;
    float padFreeDecayFactor;  // scale of the half margin
    float Weight5DPadFreeX;    // share (0..1) of the horizontal margin the feature path keeps
    float Weight5DPadFreeY;    // share (0..1) of the vertical margin the feature path keeps
    float posDiffAbsThresh;
    float posDiffStdFactorThresh;
    float posDiffStdThresh;
    int32_t posNumClearThresh;
    int32_t expoThreshDisReduce;
};

static_assert(sizeof(CropStruct) == 39 * 4, "CropStruct is thirty-nine 32-bit fields");
