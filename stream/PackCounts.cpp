#include "stream/PackCounts.h"

#include <algorithm>

int32_t PackCount(uint64_t dataArrayLen) {
    return static_cast<int32_t>(static_cast<uint32_t>(dataArrayLen & 0xffffffffu));
}

int32_t FeaturePointCount(const FeatureFrame& frame) {
    // Copied out first: the packed field may sit at any address, so no reference may bind to it.
    const int32_t pointCount = frame.pointCount;
    return std::clamp<int32_t>(pointCount, 0, EIS_FEATURE_MAX_POINTS);
}
