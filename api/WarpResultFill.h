// The result record of CalculateWarpInfo, filled from the summary of the frame due for output.
#pragma once

#include "core/FrameSummary.h"
#include "eis_novar.h"

void FillWarpResult(const FrameSummary& summary, int32_t isDelayFilling,
                    const CalculateWarpInfoParam& request, int32_t streamType,
                    CalculateWarpInfoResult& result);

// OIS advice for the frame: 0 none (threshold -1), 1 below the threshold, 2 at or above it; the
// second value is evaluation of the feature path (evaOrbEnable).
struct OisAdvice {
    int32_t oisModeByEis;
    uint8_t evaOrbEnable;
};
OisAdvice AdviseOisMode(int32_t expoThresh, int32_t exposureUs);
