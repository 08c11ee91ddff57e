// Field-of-view compensation for focus breathing: scales the destination window by the factor
// derived from the focus motor's position within its move.
#pragma once

#include <cstdint>

#include "data/FovcInfo.h"
#include "geometry/CropInfo.h"
#include "geometry/PadFree.h"

class SampleSource;

class FovCompensate : public PadFree, public cropInfo {
  public:
    FovCompensate();

    // When enabled: asks the data manager for the focus record of `frameTime` (microseconds);
    // without one the previous record stays. Returns 0.
    int FetchFovcInfo(const SampleSource& source, int64_t frameTime);
    // m_fovcFactor = 1 / g, g falling from 1 + maxFactor at the start of the move to 1 at its
    // end. Returns 0.
    int calculateFovcFactor();

    int calculateCropResolution(CropStruct& window) override;
    int calculatePixelFactor(const CropStruct& crop, float& pixelFactorOutX,
                             float& pixelFactorOutY) override;
    int AdjustPadFree() override;

    int32_t flagFovc = 0;
    FovcInfo fovcInfo;
    float m_fovcFactor = 1.0f;
};
