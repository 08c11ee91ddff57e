// CSV dump of the smoothed path, written by the smoothing driver after every frame.
#pragma once

#include <cstdint>

#include "geometry/frame/FrameRing.h"

// Appends the row of the frame delayNum - calStep frames before `frameNum` (header on the first
// frame written). Only the switch test lives here for now; the CSV writer replaces the body
// behind it. Returns 0, or 1 when the file cannot be opened.
int32_t save_cur_rot(const FrameRing& ring, int32_t frameNum, int32_t delayNum, int32_t calStep,
                     int32_t osqpRetStatus, uint8_t dumpSwitch, const char* prefix,
                     bool isOsqpBypass);

// The current algorithm-dump switch as the byte the routine takes.
uint8_t AlgoDumpSwitch();
