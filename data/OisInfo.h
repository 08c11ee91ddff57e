// One incoming OIS sample: the lens-shift position of one camera's OIS controller.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

constexpr int32_t kOisModeRotation = 1;
constexpr int32_t kOisModeShift = 2;

// Everything of an OIS sample but its values, so that a stored copy can take the rest of a
// sample while its own value list is written by the conversion.
struct OisSampleHead {
    uint32_t sensorId = 0;
    uint64_t timeStamp = 0;  // in the unit given by timeLevel; microseconds once stored
    // Time unit of timeStamp (1000^timeLevel ticks per second). A stored ring entry holds
    // kDataStatusConverted here, which is also the microsecond level of its timeStamp.
    int32_t timeLevel = 0;
    float translationGainX = 0.0f;
    float translationGainY = 0.0f;
    float oisAxisAngle = 0.0f;  // mounting angle of the OIS axes, degrees
    // The camera's OIS set-up as the request writes it; carried with the sample, not used by
    // the conversion.
    std::shared_ptr<void> setupRef;
    int32_t driveric = 0;
    int32_t actuatorType = 0;
    float sampleInterval = 0.0f;
    int32_t cameraPosition = 0;
    int32_t oisMode = 0;  // kOisModeRotation, kOisModeShift, other: data stored as delivered
    int32_t carried[5] = {0, 0, 0, 0, 0};
};

struct OisInfo : OisSampleHead {
    std::vector<double> data;  // raw values, x and y first; converted values once stored
};
