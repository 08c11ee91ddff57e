// The result record of CalculateWarpInfo, filled from the summary of the frame due for output.
#pragma once

#include "core/FrameSummary.h"
#include "eis_novar.h"

void FillWarpResult(const FrameSummary& summary, int32_t isDelayFilling,
                    const CalculateWarpInfoParam& request, int32_t streamType,
                    CalculateWarpInfoResult& result);
