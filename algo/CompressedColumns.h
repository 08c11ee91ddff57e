// Compressed-column form of a sparse matrix, as handed to the QP solver.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "algo/NdimArray.h"

// Entries whose magnitude does not exceed 2^-23 are treated as zero and not stored.
constexpr double kStoredEntryThreshold = 1.1920928955078125e-07;

inline bool IsStoredEntry(double value) {
    return value > kStoredEntryThreshold || value < -kStoredEntryThreshold;
}

struct CompressedColumns {
    int64_t rows = 0;
    int64_t cols = 0;
    std::vector<double> values;     // column by column, rows ascending within a column
    std::vector<int64_t> rowIndex;  // row of each value
    std::vector<int64_t> colStart;  // cols + 1 entries; column c holds [colStart[c], colStart[c+1])
};

// Reference conversion of dense matrices: `top` stacked over `bottom` (either may be empty),
// keeping only i <= j when upperOnly is set.
CompressedColumns CompressDense(const kolm::NdimArray<double>& top,
                                const kolm::NdimArray<double>& bottom, bool upperOnly);
