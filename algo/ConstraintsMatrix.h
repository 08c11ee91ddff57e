// A set of linear constraints over the smoothed path x (3n values).
#pragma once

#include "algo/NdimArray.h"

// Inequality sets mean matrix x <= bound, equality sets matrix x = bound.
struct ConstraintsMatrix {
    kolm::NdimArray<double> matrix;  // rows x 3n coefficients
    kolm::NdimArray<double> bound;   // 1 x rows
};
