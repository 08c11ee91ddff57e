// Mapping feature points from warped image coordinates back to the grid's own coordinates, by
// the inverse of the piecewise-linear warp a WarpResult describes (each cell split into the
// triangles TL-TR-BR and TL-BR-BL).
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/Point3.h"
#include "geometry/WarpResult.h"

// A warped grid point and its displacement.
struct WarpNode {
    float x;
    float y;
    float dx;
    float dy;
};

// `out` gets one entry per point: the point minus the displacement interpolated in the first
// cell (rows outer, columns inner) whose box holds it and whose triangles pass the area test;
// (0, 0, 0) when no cell maps it. Nothing is mapped with fewer than two rows or columns or with
// point lists shorter than the grid. Returns 0.
int getWarpFeature(int32_t cols, int32_t rows, const WarpResult& result,
                   const std::vector<Point3d>& points, std::vector<Point3d>& out);

// Maps `point` back through the cell; false (and `out` untouched) when neither triangle holds
// it within the absolute area tolerance 1e-7 or the holding triangle has no area.
bool UnwarpPointInCell(const Point3d& point, const WarpNode& tl, const WarpNode& tr,
                       const WarpNode& br, const WarpNode& bl, Point3d& out);
