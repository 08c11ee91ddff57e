// The motion-judgement factors of the shipped algorithm file, for the data benchmarks' gyro
// processors.
#pragma once

#include "data/SensorConfig.h"

// Writes fifteen factors straight into the caller's record and leaves any other field as it was,
// so it can run before or after the rest of a config is filled. Each count pair enters higher than
// it exits, 0.4 against 0.05 for tripod.
inline void SetShippedMotionFactors(MotionStatusValues& m) {
    m.motionValueBufMaxFactor = 0.5f;
    m.tripodThreshStdMaxFactor = 0.0018f;
    m.handlestaticThreshStdMaxFactor = 0.05f;
    m.trotThreshStdMinFactor = 0.01f;
    m.trotThreshStdMaxFactor = 0.5f;
    m.panningThreshStdMinFactor = 0.01f;
    m.panningThreshStdMaxFactor = 0.5f;
    m.tripodCountThreshEnterFactor = 0.4f;
    m.tripodCountThreshExitFactor = 0.05f;
    m.handlestaticCountThreshEnterFactor = 0.2f;
    m.handlestaticCountThreshExitFactor = 0.1f;
    m.trotCountThreshEnterFactor = 0.2f;
    m.trotCountThreshExitFactor = 0.1f;
    m.panningCountThreshEnterFactor = 0.2f;
    m.panningCountThreshExitFactor = 0.1f;
}
