// Tuning weights of one smoothing axis.
#pragma once

// w1..w4 penalise the first to fourth differences of the smoothed path, wr pulls it towards
// the raw path.
struct AxisWeights {
    float w1;
    float w2;
    float w3;
    float w4;
    float wr;
};

static_assert(sizeof(AxisWeights) == 5 * sizeof(float), "five packed floats");
