// One incoming gyro sample as the request hands it to the data manager.
#pragma once

#include <cstdint>

struct GyroSample {
    uint64_t timeStamp = 0;  // in the unit given by timeLevel
    double gyroX = 0.0;      // angular rates, radians per second
    double gyroY = 0.0;
    double gyroZ = 0.0;
    int32_t timeLevel = 0;  // 1000^timeLevel ticks per second (3: nanoseconds)
    // Written by the motion judgement before the sample is stored.
    uint8_t tripodFlag = 0;
    uint8_t handleStaticFlag = 0;
    uint8_t trotFlag = 0;
    uint8_t panningFlag = 0;
    float gyroStd = 0.0f;
};
