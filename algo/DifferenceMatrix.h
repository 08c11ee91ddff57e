// K_d(n) = D_d^T D_d, the Gram matrix of the d-th forward differences of an n-value path.
#pragma once

#include <cstdint>

#include "algo/NdimArray.h"

constexpr int32_t kMaxDifferenceOrder = 4;

// n x n matrix for order d in 1..4, assembled from fixed row patterns; for n >= 2d it is exactly
// D_d^T D_d, for smaller n the leading rows take precedence. Empty for other d or n < 1.
kolm::NdimArray<double> DifferenceMatrix(int32_t d, int32_t n);

// Entry (i, j) of DifferenceMatrix(d, n) without forming the matrix: every entry outside the band
// |i - j| <= d is 0. 0 as well for d, n, i or j out of range.
double DifferenceEntry(int32_t d, int32_t n, int32_t i, int32_t j);
