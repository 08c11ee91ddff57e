/*
 * Fills a symmetric band matrix row by row from fixed coefficients: the first d rows have their
 * own patterns, the last d rows use these reversed, and the rows between share one centred
 * pattern.
 */
#include "algo/DifferenceMatrix.h"

#include <vector>

namespace {

using Pattern = std::vector<double>;

// For order d, leading[i] holds d + 1 + i coefficients and interior holds 2d + 1.
struct OrderPatterns {
    std::vector<Pattern> leading;  // row i < d starts at column 0
    Pattern interior;              // centred on the row's own column
};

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

// Writes the pattern into row `row` starting at column `first`; entries outside are dropped.
void PlaceRow(kolm::NdimArray<double>& k, int32_t row, int32_t first, const Pattern& pattern,
              bool mirrored) {
    int32_t n = k.cols();
    int32_t length = static_cast<int32_t>(pattern.size());
    for (int32_t t = 0; t < length; ++t) {
        int32_t col = first + t;
        // Matters for small n: with d = 4 and n = 3, row 0 keeps three of its five coefficients.
        if (col >= 0 && col < n) {
            k(row, col) = mirrored ? pattern[length - 1 - t] : pattern[t];
        }
    }
}

}  // namespace

kolm::NdimArray<double> DifferenceMatrix(int32_t d, int32_t n) {
    if (d < 1 || d > kMaxDifferenceOrder || n < 1) {
        return kolm::NdimArray<double>();
    }
    const OrderPatterns& patterns = PatternsOf(d);
    kolm::NdimArray<double> k = kolm::NdimArray<double>::zeros(n, n);
    for (int32_t i = 0; i < n; ++i) {
        if (i < d) {
            PlaceRow(k, i, 0, patterns.leading[i], false);
        } else if (i >= n - d) {
            // The last row mirrors leading[0]. For d = 2 and n = 5, row 4 starts at column 2 with
            // 1, -2, 1, and row 3 at column 1 with 1, -4, 5, -2.
            const Pattern& lead = patterns.leading[n - 1 - i];
            PlaceRow(k, i, n - static_cast<int32_t>(lead.size()), lead, true);
        } else {
            PlaceRow(k, i, i - d, patterns.interior, false);
        }
    }
    return k;
}
