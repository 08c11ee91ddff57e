// One hysteresis state of the gyro motion judgement (tripod, handheld still, trot, panning).
#pragma once

#include <cstdint>

struct MotionStateRecord {
    int32_t enterCounter = 0;  // consecutive samples inside the range
    int32_t exitCounter = 0;   // consecutive samples outside the range
    uint8_t flag = 0;
    float min = 0.0f;  // open range (min, max) of the judged value
    float max = 0.0f;
    int32_t enterCount = 0;  // samples needed to switch on
    int32_t exitCount = 0;   // samples needed to switch off
};
