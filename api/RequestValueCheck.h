// Refusal of request values that would turn into undefined integer conversions, divisions by
// non-finite values or NaN in the result: timing, crop sizes and zoom state.
#pragma once

#include "common/base/RetCode.h"
#include "eis_novar.h"

// RC_InvalidArgument with one line naming the first field that is not finite or whose integer
// form (microseconds for the readout) leaves the signed 32-bit range; RC_Success otherwise.
RetCode CheckRequestValues(const CalculateWarpInfoParam& request);

// RC_InvalidArgument with one line naming the first crop width or height (sensor, ISP, EIS) that
// is below one pixel or not a number; RC_Success otherwise. Checked for a started stream, before
// any zoom factor, pixel pitch or row time is derived from the crops.
RetCode CheckCropSizes(const CalculateWarpInfoParam& request);
