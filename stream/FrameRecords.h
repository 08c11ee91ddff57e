// The per-frame records the request fills for the core: frame timing and identity, the crop
// description and the smoothing weights.
#pragma once

#include "algo/AlgoInfo.h"
#include "core/EisHandle.h"
#include "eis_novar.h"
#include "geometry/CropStruct.h"
#include "geometry/FrameStruct.h"
#include "stream/EisStream.h"
#include "stream/FrameTuning.h"

// Truncation towards zero that saturates at the 32-bit range; 0 for NaN.
int32_t TruncateToInt32(double value);

void FillFrameStruct(const CalculateWarpInfoParam& request, const FrameKeys& keys,
                     const CameraSensorEntry& camera, const FrameTuning& tuning,
                     const CurrentEISParams& current, FrameStruct& frame);
// Positions 10, 11, 16 and 17 keep their values.
void FillCropStruct(const CalculateWarpInfoParam& request, const FrameTuning& tuning,
                    CropStruct& crop);
AlgoInfo MakeAlgoInfo(int32_t delayNum, const FrameTuning& tuning);
