// The single-precision sum of squared deviations from a mean, accumulated in element order.
#pragma once

#include <cstdint>

// (values[0] - mean)^2 + (values[1] - mean)^2 + ... + (values[count - 1] - mean)^2, each
// difference, square and partial sum rounded to float in that order: the same bits as the plain
// serial loop, in about half its instructions.
// On x86-64 the squares are formed eight at a time where the processor has AVX.
float SumSquaredDeviations(const float* values, int32_t count, float mean);

// The same sum without the AVX path, whatever the processor: the one other machines run.
float SumSquaredDeviationsPortable(const float* values, int32_t count, float mean);
