// Sample time units: a time level L means 1000^L ticks per second (0 s, 1 ms, 2 us, 3 ns).
#pragma once

#include <cstdint>

// 1000^level, in double precision (from a table for the usual levels).
double TicksPerSecond(int32_t level);

// a - b of two unsigned tick counts, read as a signed difference, in double precision.
double SignedTickDiff(uint64_t a, uint64_t b);

// trunc(ticks / 1000^(level - 2)): the time in microseconds, truncated toward zero. Values
// beyond the target range saturate and NaN gives 0, so a corrupt time level cannot overflow.
int64_t TicksToMicrosSigned(double ticks, int32_t level);
uint64_t TicksToMicrosUnsigned(double ticks, int32_t level);

// trunc(value) clamped into the int32 range (NaN gives 0).
int32_t TruncToInt32(double value);
