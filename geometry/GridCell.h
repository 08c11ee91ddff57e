// The cell of a grid that holds a point and the bilinear blend over the cell's four corners,
// shared by the grid warp and the corner displacement so the two cannot drift apart.
#pragma once

#include <cstdint>

// Truncated cell index of the fractional position `cell` on a line of `count` cells. The position
// is clamped before the conversion, so a point thrown far off (or NaN) gives -1 or `count`, just
// outside the grid, instead of an undefined float-to-int conversion. Inside (-1, count) it is
// the plain truncation (so (-1, 0) gives 0).
int32_t TruncatedCell(float cell, int32_t count);

// Bilinear weights of a point at offset (a, b) from its cell's upper-left corner, cell size
// stepX x stepY.
struct CellBlend {
    double w00;  // upper left
    double w01;  // upper right
    double w10;  // lower left
    double w11;  // lower right
    double area;

    // The blend of the four corner values, in the order of the weights.
    double Of(double v00, double v01, double v10, double v11) const {
        return (v00 * w00 + v01 * w01 + v10 * w10 + v11 * w11) / area;
    }
};

// Weights for grid position (gx, gy) measured from the cell of column j, row i.
CellBlend BlendInCell(float gx, float gy, int32_t j, int32_t i, float stepX, float stepY);
