// CSV dump of the digital path, written by the feature-based driver after every frame.
#pragma once

#include <cstdint>

#include "geometry/frame/FrameRing.h"

// Appends the feature-path row of the frame delayNum - calStep frames before `frameNum` (header
// on the first frame written), with the last feature solves' statuses. Only the switch test lives
// here for now; the CSV writer replaces the body behind it. Returns 0, or 1 when the file cannot
// be opened.
int32_t save_feature_out(const FrameRing& ring, int32_t frameNum, int32_t delayNum, int32_t calStep,
                         uint8_t dumpSwitch, const char* prefix, int32_t osqpStateX,
                         int32_t osqpStateY);
