// CSV dump of the digital path, written by the feature-based driver after every frame.
#pragma once

#include <cstdint>

#include "geometry/frame/FrameRing.h"

// Appends the feature-path row of the frame delayNum - calStep frames before `frameNum` (the
// frame rule of the path dumps; nothing at all without a delay): its measured and smoothed
// feature path, reduce factor and panning flags, with the last feature solves' statuses. Returns
// 0, or 1 when the file cannot be opened.
int32_t save_feature_out(const FrameRing& ring, int32_t frameNum, int32_t delayNum, int32_t calStep,
                         uint8_t dumpSwitch, const char* prefix, int32_t osqpStateX,
                         int32_t osqpStateY);
