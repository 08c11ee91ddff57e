// Integrated gyro angles at one time: a ring entry of the gyro processor and its lookup answer.
#pragma once

#include <cstdint>

struct GyroDataStruct {
    int64_t timeStamp = 0;  // microseconds
    double x = 0.0;         // integrated rotation angle about each axis, radians
    double y = 0.0;
    double z = 0.0;
    int32_t dataStatus = 0;  // kDataStatus* (DataStatus.h)
    uint8_t tripodFlag = 0;
    uint8_t handleStaticFlag = 0;
    uint8_t trotFlag = 0;
    uint8_t panningFlag = 0;
    float gyroStd = 0.0f;
};
