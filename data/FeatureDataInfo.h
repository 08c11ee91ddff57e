// The matched feature pairs of one frame, stored and looked up by the frame's time.
#pragma once

#include <cstdint>
#include <vector>

#include "data/FeaturePointRecord.h"

struct FeatureDataInfo {
    int64_t reserved = 0;  // copied along
    std::vector<FeaturePointRecord> featurePoints;
    int64_t timeStamp = 0;  // frame time; microseconds once stored
    int32_t timeLevel = 0;  // unit of the incoming timeStamp (1000^timeLevel ticks per second)
};
