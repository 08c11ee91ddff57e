#include "data/TimeUnit.h"

#include <cmath>

#include "common/bounded/SaturatingCast.h"

double TicksPerSecond(int32_t level) {
    return std::pow(1000.0, level);
}

double SignedTickDiff(uint64_t a, uint64_t b) {
    return static_cast<double>(static_cast<int64_t>(a - b));
}

using eis::SaturatingTrunc;

int64_t TicksToMicrosSigned(double ticks, int32_t level) {
    return SaturatingTrunc<int64_t>(ticks / TicksPerSecond(level - 2));
}

uint64_t TicksToMicrosUnsigned(double ticks, int32_t level) {
    return SaturatingTrunc<uint64_t>(ticks / TicksPerSecond(level - 2));
}

int32_t TruncToInt32(double value) {
    return SaturatingTrunc<int32_t>(value);
}
