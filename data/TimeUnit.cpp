#include "data/TimeUnit.h"

#include <cmath>

#include "common/bounded/SaturatingCast.h"

namespace {

// 1000^level for the levels samples use and their microsecond offsets (level - 2): each literal
// is the double std::pow gives, so a lookup changes no value. Other levels (a corrupt record's)
// still go to std::pow.
constexpr int32_t kTabledLevel = 6;
constexpr double kTicksPerSecond[2 * kTabledLevel + 1] = {
    1e-18, 1e-15, 1e-12, 1e-9, 1e-6, 1e-3, 1.0, 1e3, 1e6, 1e9, 1e12, 1e15, 1e18,
};

}  // namespace

double TicksPerSecond(int32_t level) {
    if (level >= -kTabledLevel && level <= kTabledLevel) {
        return kTicksPerSecond[level + kTabledLevel];
    }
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
