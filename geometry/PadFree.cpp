/*
 * Computes a frame's base margin and zoom factor from its crop, then passes them through
 * components that may change them. InitPadFree comes first; each ApplyPadFree call then starts
 * from the values the previous one left, so the order of components can matter.
 */
#include "geometry/PadFree.h"

#include "common/bounded/SaturatingCast.h"

PadFree::~PadFree() = default;

namespace {

// Truncation of half the decayed difference, in single precision.
int32_t HalfMargin(float decay, float source, float destination) {
    return eis::SaturatingTrunc<int32_t>(0.5f * decay * (source - destination));
}

// ipeout / ipefull; a zero full width gives 0, which the frame replaces by 1, instead of an
// infinite or undefined factor.
float ZoomFactorOf(float ipeoutWidth, float ipefullWidth) {
    if (ipefullWidth == 0.0f) {
        return 0.0f;
    }
    return ipeoutWidth / ipefullWidth;
}

}  // namespace

int PadFree::InitPadFree(const CropStruct& crop) {
    ipefullWidth = crop.ipefullWidth;
    ipefullHeight = crop.ipefullHeight;
    ipeoutWidth = crop.ipeoutWidth;
    ipeoutHeight = crop.ipeoutHeight;
    ipeExtra0 = crop.ipeExtra0;
    ipeExtra1 = crop.ipeExtra1;
    srcW = crop.srcW;
    srcH = crop.srcH;
    dstW = crop.dstW;
    dstH = crop.dstH;
    eisExtra0 = crop.eisExtra0;
    eisExtra1 = crop.eisExtra1;
    padFreeDecayFactor = crop.padFreeDecayFactor;
    // Reads the members copied above, so it has to stay after them.
    zoomFactor = ZoomFactorOf(ipeoutWidth, ipefullWidth);
    padH = HalfMargin(padFreeDecayFactor, srcH, dstH);
    padW = HalfMargin(padFreeDecayFactor, srcW, dstW);
    return 0;
}

int PadFree::ApplyPadFree(PadFree* component, bool enabled) {
    if (!enabled || component == nullptr) {
        return 0;
    }
    component->padH = padH;
    component->padW = padW;
    component->zoomFactor = zoomFactor;
    // Virtual call: the component's override edits its own copies, which are then taken back.
    component->AdjustPadFree();
    padH = component->padH;
    padW = component->padW;
    zoomFactor = component->zoomFactor;
    return 0;
}

int PadFree::AdjustPadFree() {
    return 0;
}
