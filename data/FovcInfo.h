// Focus-motor state of one frame for field-of-view compensation.
#pragma once

#include <cstdint>

struct FovcInfo {
    uint32_t sensorId = 0;
    float minCode = 0.0f;    // focus code where the focus move started
    float maxCode = 0.0f;    // target focus code of the move
    float maxFactor = 0.0f;  // the camera's FOV compensation limit
    double startCode = 0.0;  // duration of the focus move
    double endCode = 0.0;    // current focus code
    uint64_t startTime = 0;
    uint64_t movingTime = 0;
    int64_t timeStamp = 0;  // frame time, microseconds; the lookup key
};
