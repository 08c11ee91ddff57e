// The text every debug dump file name of a stream starts with: "d<delay>_s<stream>_" and the
// local date and time the core formed it, e.g. d10_s1_20240103_143918.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>

constexpr size_t kDumpPrefixCapacity = 400;

// Characters written, or negative (with an empty `dest`) when the text does not fit.
int FormatDumpPrefix(char* dest, size_t destMax, int32_t delayNum, int32_t streamType,
                     const std::tm& local);
