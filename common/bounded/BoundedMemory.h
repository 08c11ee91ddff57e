// Bounded copy and fill: validate every argument and reset the destination instead of overrunning.
#pragma once

#include <cstddef>

// Result codes; values above 128 say that the destination was reset.
constexpr int EOK = 0;
constexpr int kBoundedInvalid = 22;              // null destination, left untouched
constexpr int kBoundedRange = 34;                // capacity 0 or above kBoundedMaxCapacity
constexpr int kBoundedInvalidReset = 22 + 128;   // null source, destination cleared
constexpr int kBoundedTooSmallReset = 34 + 128;  // count above capacity, destination reset
constexpr int kBoundedOverlapReset = 54 + 128;   // overlapping ranges, destination cleared

constexpr size_t kBoundedMaxCapacity = 0x7fffffffu;

int memcpy_s(void* dest, size_t destMax, const void* src, size_t count);
int memset_s(void* dest, size_t destMax, int c, size_t count);
