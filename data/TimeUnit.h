// Sample time units: a time level L means 1000^L ticks per second (0 s, 1 ms, 2 us, 3 ns).
// The conversions run for every sample, so the common levels are answered inline.
#pragma once

#include <cstdint>

#include "common/bounded/SaturatingCast.h"

namespace time_unit_detail {

// 1000^level for the levels samples use and their microsecond offsets (level - 2): each literal
// is the double std::pow gives, so a lookup changes no value.
constexpr int32_t kTabledLevel = 6;
constexpr double kTicksPerSecond[2 * kTabledLevel + 1] = {
    1e-18, 1e-15, 1e-12, 1e-9, 1e-6, 1e-3, 1.0, 1e3, 1e6, 1e9, 1e12, 1e15, 1e18,
};

// std::pow(1000, level) for the other levels (a corrupt record's).
double UntabledTicksPerSecond(int32_t level);

}  // namespace time_unit_detail

// 1000^level, in double precision (from a table for the usual levels).
inline double TicksPerSecond(int32_t level) {
    using time_unit_detail::kTabledLevel;
    if (level >= -kTabledLevel && level <= kTabledLevel) {
        return time_unit_detail::kTicksPerSecond[level + kTabledLevel];
    }
    return time_unit_detail::UntabledTicksPerSecond(level);
}

// a - b of two unsigned tick counts, read as a signed difference, in double precision.
inline double SignedTickDiff(uint64_t a, uint64_t b) {
    return static_cast<double>(static_cast<int64_t>(a - b));
}

// trunc(ticks / 1000^(level - 2)): the time in microseconds, truncated toward zero. Values
// beyond the target range saturate and NaN gives 0, so a corrupt time level cannot overflow.
inline int64_t TicksToMicrosSigned(double ticks, int32_t level) {
    return eis::SaturatingTrunc<int64_t>(ticks / TicksPerSecond(level - 2));
}
inline uint64_t TicksToMicrosUnsigned(double ticks, int32_t level) {
    return eis::SaturatingTrunc<uint64_t>(ticks / TicksPerSecond(level - 2));
}

// trunc(value) clamped into the int32 range (NaN gives 0).
int32_t TruncToInt32(double value);
