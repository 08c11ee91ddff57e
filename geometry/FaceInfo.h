// Face state of a frame: while a face is tracked during panning, the rolling-shutter correction
// of the warp is reduced by the factors below.
#pragma once

#include <cstdint>

#include "data/GyroDataStruct.h"

class FaceInfo {
  public:
    // panningRatio from the change of the smoothed centre rotation; kept when it cannot be
    // computed (error line).
    void CalPanningRatio(const GyroDataStruct& previous, const GyroDataStruct& current);
    // Counts panning frames from the running `count` and sets the factors from panningRatio.
    void CalFaceRsCFactor(int32_t count);

    float faceRsFactorX = 1.0f;
    float faceRsFactorY = 1.0f;
    float panningRatio = 0.0f;
    int32_t faceCount = 0;  // 0..10
    uint8_t faceActive = 0;
};
