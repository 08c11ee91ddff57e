// The crop strategies, one process-wide instance each, registered under their crop mode while the
// library is loaded (CropStrategyRegistry.cpp). Only the zoom-with-scale strategy changes anything.
#pragma once

#include "geometry/CropInfo.h"

class cropInfoByresolution : public cropInfo {};  // crop mode 0
class cropInfoByzoomRatio : public cropInfo {};   // crop mode 1

// Crop mode 2: scales the window by the instance's own in-sensor zoom over its zoom ratio when
// the ratio is the larger; the pixel factors follow the adjusted window.
class cropInfoByzoomWithScale : public cropInfo {
  public:
    int calculateCropResolution(CropStruct& window) override;
    int calculatePixelFactor(const CropStruct& crop, float& pixelFactorOutX,
                             float& pixelFactorOutY) override;
};

class cropInfoBycropRatio : public cropInfo {};      // crop mode 3
class cropInfoBycropWithScale : public cropInfo {};  // crop mode 4
