// Values of the samples a request carries, refused when they are NaN, infinite or beyond any
// physical reading: such a value would be integrated into the stream's path and spoil every later
// frame, not just this one.
#pragma once

#include "common/base/RetCode.h"
#include "eis_novar.h"

// Largest angular rate taken, rad/s: far beyond the full scale of any gyro (about 70 rad/s).
inline constexpr double kMaxGyroRate = 1000.0;
// Largest OIS position, alignment matrix element and feature coordinate taken.
inline constexpr double kMaxSampleMagnitude = 1.0e6;

// RC_InvalidArgument with one error line under `check` naming the pack, the sample and the field
// of the first value refused. The counts must already be bounded and the arrays present.
RetCode CheckSampleValues(const char* check, const CalculateWarpInfoParam& param);
