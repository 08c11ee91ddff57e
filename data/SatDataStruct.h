// Spatial-alignment matrix between cameras for one frame.
#pragma once

#include <cstdint>

struct SatDataStruct {
    double timeStamp = 0.0;  // microseconds once stored; the lookup key (exact match)
    double satMatrix[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};  // row-major 3x3
    int32_t timeLevel = 0;  // unit of the incoming timeStamp (1000^timeLevel ticks per second)
};
