/*
 * Locates a point's cell and weights each corner by the area opposite it: offset (1, 1) in a 4 x 2
 * cell gives 3, 1, 3 and 1 over 8.
 */
#include "geometry/GridCell.h"

#include <algorithm>

int32_t TruncatedCell(float cell, int32_t count) {
    const int32_t cells = std::max(count, 0);
    // Negated because every comparison with NaN is false, which sends NaN here as well.
    if (!(cell > -1.0f)) {
        return -1;
    }
    if (cell >= static_cast<float>(cells)) {
        return cells;
    }
    return static_cast<int32_t>(cell);
}

CellBlend BlendInCell(float gx, float gy, int32_t j, int32_t i, float stepX, float stepY) {
    const double a = gx - static_cast<float>(j) * stepX;
    const double b = gy - static_cast<float>(i) * stepY;
    return {(stepX - a) * (stepY - b), a * (stepY - b), (stepX - a) * b, a * b,
            static_cast<double>(stepX) * stepY};
}
