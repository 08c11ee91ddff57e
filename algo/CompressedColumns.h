// Compressed-column form of a sparse matrix, as handed to the QP solver.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "algo/NdimArray.h"
#include "osqp.h"

// Entries whose magnitude does not exceed 2^-23 are treated as zero and not stored.
constexpr double kStoredEntryThreshold = 1.1920928955078125e-07;

inline bool IsStoredEntry(double value) {
    return value > kStoredEntryThreshold || value < -kStoredEntryThreshold;
}

// The solver's own index type, so the index arrays go to it without a copy; row and column counts
// of the path problems need more than 32 bits of headroom.
using CscIndex = c_int;
static_assert(sizeof(CscIndex) == sizeof(int64_t),
              "the QP solver must be built with 64-bit indexes");

struct CompressedColumns {
    int64_t rows = 0;
    int64_t cols = 0;
    std::vector<double> values;      // column by column, rows ascending within a column
    std::vector<CscIndex> rowIndex;  // row of each value
    std::vector<CscIndex>
        colStart;  // cols + 1 entries; column c holds [colStart[c], colStart[c+1])
};

// Reference conversion of dense matrices: `top` stacked over `bottom` (either may be empty),
// keeping only i <= j when upperOnly is set.
CompressedColumns CompressDense(const kolm::NdimArray<double>& top,
                                const kolm::NdimArray<double>& bottom, bool upperOnly);
