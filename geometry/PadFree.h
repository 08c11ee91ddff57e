// The pad-free margin of a frame: how far the warp may move the image, and the share of the
// sensor image the output uses. Components (FOV compensation, lens distortion, feature path)
// adjust it in a chain through ApplyPadFree.
#pragma once

#include <cstdint>

#include "geometry/CropStruct.h"

class PadFree {
  public:
    PadFree() = default;
    virtual ~PadFree();
    // Copies the crop values and computes the base margin and zoom factor. Returns 0.
    virtual int InitPadFree(const CropStruct& crop);
    // When enabled and `component` is given: hands padH, padW and zoomFactor to the component,
    // lets it adjust them and takes them back. Returns 0.
    virtual int ApplyPadFree(PadFree* component, bool enabled);
    // This component's change of the margin; the base changes nothing. Returns 0.
    virtual int AdjustPadFree();

    float ipefullWidth = 0.0f;
    float ipefullHeight = 0.0f;
    float ipeoutWidth = 0.0f;
    float ipeoutHeight = 0.0f;
    float ipeExtra0 = 0.0f;
    float ipeExtra1 = 0.0f;
    float srcW = 0.0f;
    float srcH = 0.0f;
    float dstW = 0.0f;
    float dstH = 0.0f;
    float eisExtra0 = 0.0f;
    float eisExtra1 = 0.0f;
    int32_t padH = 0;         // vertical margin, pixels
    int32_t padW = 0;         // horizontal margin, pixels
    float zoomFactor = 0.0f;  // ipeoutWidth / ipefullWidth
    float padFreeDecayFactor = 0.0f;
};
