// The single-precision sum of squared deviations from a mean, accumulated in element order.
#pragma once

#include <cstdint>

// (values[0] - mean)^2 + (values[1] - mean)^2 + ... + (values[count - 1] - mean)^2, each
// difference, square and partial sum rounded to float in that order: the same bits as the plain
// serial loop, in about half its instructions.
float SumSquaredDeviations(const float* values, int32_t count, float mean);
