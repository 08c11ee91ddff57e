#include "geometry/CropInfo.h"

#include <cmath>

#include "common/base/Log.h"
#include "geometry/DivideGuard.h"

cropInfo::cropInfo() : cropData{} {}

cropInfo::~cropInfo() = default;

int cropInfo::calculateCropResolution(CropStruct& /*window*/) {
    return 0;
}

int cropInfo::calculatePixelFactor(const CropStruct& /*crop*/, float& /*pixelFactorOutX*/,
                                   float& /*pixelFactorOutY*/) {
    return 0;
}

namespace {

// Writes its line on behalf of the strategies' calculatePixelFactor, its only callers.
void RatioUnlessZero(float value, float original, float& factor) {
    // A vanishing original window would make the factor infinite; the old factor stays instead.
    if (std::fabs(original) < kDivideEpsilon) {
        EIS_LOGE_IN("calculatePixelFactor",
                    "Error: Divide Zero! original window size %f, pixel factor kept at %f",
                    original, factor);
        return;
    }
    factor = value / original;
}

}  // namespace

void PixelFactorsFromWindow(const CropStruct& crop, float& pixelFactorOutX,
                            float& pixelFactorOutY) {
    RatioUnlessZero(crop.dstW, crop.dstWOri, pixelFactorOutX);
    RatioUnlessZero(crop.dstH, crop.dstHOri, pixelFactorOutY);
}
