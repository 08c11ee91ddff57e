// The crop of a frame and the interface of everything that adjusts its destination window and
// pixel factors: the crop strategies, FOV compensation and lens distortion.
#pragma once

#include "geometry/CropStruct.h"

class cropInfo {
  public:
    cropInfo();

    // Adjusts the crop window (dstW, dstH of `window`); the base changes nothing. Returns 0.
    virtual int calculateCropResolution(CropStruct& window);
    // Writes the pixel factors derived from `crop`; the base changes nothing. Returns 0.
    virtual int calculatePixelFactor(const CropStruct& crop, float& pixelFactorOutX,
                                     float& pixelFactorOutY);
    virtual ~cropInfo();

    float pixelFactorX = 1.0f;
    float pixelFactorY = 1.0f;
    CropStruct cropData;
};

// Pixel factors of a window adjusted from its original size: dstW / dstWOri and dstH / dstHOri.
// A factor whose original size is zero keeps its value (error line), so no infinity reaches the
// warp.
void PixelFactorsFromWindow(const CropStruct& crop, float& pixelFactorOutX, float& pixelFactorOutY);
