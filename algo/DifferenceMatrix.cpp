/*
 * Builds the band matrix of squared d-th differences from fixed coefficient rows instead of
 * multiplying it out. PlacementOf picks a row's pattern and start column, and PlacedValue reads
 * one coefficient through that placement. The dense and the single-entry function share this pair,
 * so their entries agree. Placements point into a function-local static table, which keeps those
 * pointers valid.
 */
#include "algo/DifferenceMatrix.h"

#include <vector>

namespace {

using Pattern = std::vector<double>;

struct OrderPatterns {
    std::vector<Pattern> leading;  // row i < d starts at column 0
    Pattern interior;              // centred on the row's own column
};

// Indexes the table unchecked, so d must already lie in 1..kMaxDifferenceOrder; both public
// functions test it first.
const OrderPatterns& PatternsOf(int32_t d) {
    static const OrderPatterns kPatterns[kMaxDifferenceOrder] = {
        {{{1, -1}}, {-1, 2, -1}},
        {{{1, -2, 1}, {-2, 5, -4, 1}}, {1, -4, 6, -4, 1}},
        {{{1, -3, 3, -1}, {-3, 10, -12, 6, -1}, {3, -12, 19, -15, 6, -1}},
         {-1, 6, -15, 20, -15, 6, -1}},
        {{{1, -4, 6, -4, 1},
          {-4, 17, -28, 22, -8, 1},
          {6, -28, 53, -52, 28, -8, 1},
          {-4, 22, -52, 69, -56, 28, -8, 1}},
         {1, -8, 28, -56, 70, -56, 28, -8, 1}},
    };
    return kPatterns[d - 1];
}

// Where row `row` of the n x n matrix takes its pattern: starting at column `first`, reversed
// when mirrored; columns outside 0..n-1 are dropped.
struct RowPlacement {
    const Pattern* pattern;
    int32_t first;
    bool mirrored;
};

RowPlacement PlacementOf(const OrderPatterns& patterns, int32_t d, int32_t n, int32_t row) {
    // Testing the top rows first settles the overlap when n < 2d: with d = 2 and n = 3, row 1
    // takes leading[1], whose fourth value falls past the last column and is dropped.
    if (row < d) {
        return {&patterns.leading[row], 0, false};
    }
    if (row >= n - d) {
        // Bottom rows are the top ones reversed: for d = 2 and n = 6, row 4 takes leading[1] from
        // column 2, giving 1, -4, 5, -2.
        const Pattern& lead = patterns.leading[n - 1 - row];
        return {&lead, n - static_cast<int32_t>(lead.size()), true};
    }
    return {&patterns.interior, row - d, false};
}

// The placed value at column `col`, 0 where the pattern does not reach.
double PlacedValue(const RowPlacement& at, int32_t n, int32_t col) {
    const Pattern& pattern = *at.pattern;
    const int32_t length = static_cast<int32_t>(pattern.size());
    const int32_t t = col - at.first;
    if (col < 0 || col >= n || t < 0 || t >= length) {
        return 0.0;
    }
    return at.mirrored ? pattern[length - 1 - t] : pattern[t];
}

}  // namespace

kolm::NdimArray<double> DifferenceMatrix(int32_t d, int32_t n) {
    if (d < 1 || d > kMaxDifferenceOrder || n < 1) {
        return kolm::NdimArray<double>();
    }
    const OrderPatterns& patterns = PatternsOf(d);
    kolm::NdimArray<double> k = kolm::NdimArray<double>::zeros(n, n);
    for (int32_t i = 0; i < n; ++i) {
        const RowPlacement at = PlacementOf(patterns, d, n, i);
        const int32_t length = static_cast<int32_t>(at.pattern->size());
        for (int32_t col = at.first; col < at.first + length; ++col) {
            if (col >= 0 && col < n) {
                k(i, col) = PlacedValue(at, n, col);
            }
        }
    }
    return k;
}

double DifferenceEntry(int32_t d, int32_t n, int32_t i, int32_t j) {
    // j needs no test here because PlacedValue returns 0 for a column outside the matrix.
    if (d < 1 || d > kMaxDifferenceOrder || n < 1 || i < 0 || i >= n) {
        return 0.0;
    }
    return PlacedValue(PlacementOf(PatternsOf(d), d, n, i), n, j);
}
