// The OIS mode the stream advises for a frame, from its exposure and the OISServeOn tuning.
#pragma once

#include <cstdint>

// 0 none (threshold -1), 1 below the threshold, 2 at or above it; the second value is evaluation
// of the feature path (evaOrbEnable).
struct OisAdvice {
    int32_t oisModeByEis;
    uint8_t evaOrbEnable;
};
OisAdvice AdviseOisMode(int32_t expoThresh, int32_t exposureUs);
