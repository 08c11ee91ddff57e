// Status of a stored or interpolated sensor value (`dataStatus` of the processor records).
#pragma once

#include <cstdint>

constexpr int32_t kDataStatusEmpty = 0;      // ring slot never written / query not answered
constexpr int32_t kDataStatusConverted = 2;  // a converted sample
constexpr int32_t kDataStatusMixed = 4;      // interpolated between entries of different status
