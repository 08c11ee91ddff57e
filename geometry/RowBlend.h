// Linear blending between the two per-grid-row records around a fractional row coordinate: a
// frame holds one gyro record, one OIS record and one row offset per grid row, and values between
// grid rows are read as the blend of the two rows around them. Callers differ in what a row
// beyond the grid takes and in the precision of the weights, so both are stated at the call.
#pragma once

#include <cstddef>

// What is clamped into the list of records.
enum class RowClamp {
    // Only the two record indices: the weights come from the row as given, so a row beyond an
    // end blends the end record with itself (its value to rounding).
    kIndices,
    // The row itself, into [0, count - 1] first: a row beyond an end takes the end record whole.
    kRow,
};

// Precision in which the weights are formed from the single-precision row.
enum class WeightPrecision {
    kSingle,  // (floor + 1 - row) and (row - floor) rounded to float, then widened
    kDouble,  // the same two differences formed in double
};

struct RowBlend {
    size_t lower = 0;  // index of the record at floor(row), clamped into the list
    size_t upper = 0;  // index of the record at floor(row) + 1, clamped into the list
    double lowerWeight = 1.0;
    double upperWeight = 0.0;

    // lowerValue * lowerWeight + upperValue * upperWeight, in double.
    double Mix(double lowerValue, double upperValue) const {
        return lowerValue * lowerWeight + upperValue * upperWeight;
    }
};

// The records around fractional row `row` of a list of `count` records and their weights. A NaN
// row takes record 0 whole, an infinite one the end record whole. With `count` 0 both indices
// are 0, which the caller must not read.
RowBlend BlendRows(float row, size_t count, RowClamp clamp, WeightPrecision precision);
