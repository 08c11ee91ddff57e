/*
 * Turns a fractional row into two record indices and their weights. For 10 records, row 2.25 gives
 * records 2 and 3 with weights 0.75 and 0.25.
 */
#include "geometry/RowBlend.h"

#include <algorithm>
#include <cmath>

namespace {

// A whole-numbered row clamped into [0, last], then converted: never out of range.
size_t IndexOf(float row, float last) {
    return static_cast<size_t>(std::clamp(row, 0.0f, last));
}

}  // namespace

RowBlend BlendRows(float row, size_t count, RowClamp clamp, WeightPrecision precision) {
    const float last = count > 0 ? static_cast<float>(count - 1) : 0.0f;
    // Clamping does not remove NaN, and an infinite row would make the weight differences
    // undefined, so both are replaced whatever the clamp mode.
    if (std::isnan(row)) {
        row = 0.0f;
    } else if (clamp == RowClamp::kRow || std::isinf(row)) {
        row = std::clamp(row, 0.0f, last);
    }
    const float lower = std::floor(row);
    const float upper = lower + 1.0f;
    RowBlend blend;
    // With kIndices, row 11.25 of 10 records gives index 9 twice.
    blend.lower = IndexOf(lower, last);
    blend.upper = IndexOf(upper, last);
    if (precision == WeightPrecision::kSingle) {
        blend.lowerWeight = upper - row;
        blend.upperWeight = row - lower;
    } else {
        blend.lowerWeight = static_cast<double>(upper) - static_cast<double>(row);
        blend.upperWeight = static_cast<double>(row) - static_cast<double>(lower);
    }
    return blend;
}
