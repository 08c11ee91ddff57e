/*
 * Undoes a grid warp for a list of points by searching the warped cells for the one that holds
 * each point. getWarpFeature walks the cells in row order and uses the bounding box as a cheap
 * filter before UnwarpPointInCell runs the exact triangle test. The first cell that accepts a
 * point settles it, so a point on a shared edge is mapped once.
 */
#include "geometry/WarpFeature.h"

#include <algorithm>
#include <cmath>

namespace {

// Absolute tolerance on the single-precision area sums, whatever the cell's size.
constexpr double kAreaTolerance = 1e-7;

struct Vertex {
    double x;
    double y;
};

Vertex At(const WarpNode& node) {
    return {node.x, node.y};
}

// Twice the area of the triangle u, v, w: differences in double rounded to single precision,
// products in single precision.
float TwiceArea(const Vertex& u, const Vertex& v, const Vertex& w) {
    const float ax = static_cast<float>(v.x - u.x);
    const float ay = static_cast<float>(v.y - u.y);
    const float bx = static_cast<float>(w.x - u.x);
    const float by = static_cast<float>(w.y - u.y);
    return std::fabs(ax * by - ay * bx);
}

// The three part areas add up to the triangle's area only for a point inside it; outside, the sum
// is larger. For the triangle (0,0), (1,0), (1,1) the doubled area is 1: point (0.75, 0.25) gives
// 0.25 + 0.25 + 0.5 = 1 and holds, while (0.25, 0.75) gives 0.75 + 0.75 + 0.5 = 2 and does not.
bool Holds(float triangleArea, float partsSum) {
    // A point on a collapsed (zero-area) cell would blend 0/0 and put NaN into the feature path.
    return partsSum > 0.0f &&
           std::fabs(static_cast<double>(triangleArea - partsSum)) <= kAreaTolerance;
}

// Barycentric blend of three displacements with weights a, b, c over their sum.
float Blend(float a, float da, float b, float db, float c, float dc, float sum) {
    return (a * da + b * db + c * dc) / sum;
}

// Reads without a bounds check; getWarpFeature compares the four list sizes with the node count
// beforehand.
WarpNode NodeAt(const WarpResult& result, size_t index) {
    return {result.warpX[index], result.warpY[index], result.diffX[index], result.diffY[index]};
}

bool InBox(const Point3d& p, const WarpNode& tl, const WarpNode& tr, const WarpNode& br,
           const WarpNode& bl) {
    const float left = std::min(tl.x, bl.x);
    const float right = std::max(tr.x, br.x);
    const float top = std::min(tl.y, tr.y);
    const float bottom = std::max(bl.y, br.y);
    return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
}

}  // namespace

bool UnwarpPointInCell(const Point3d& point, const WarpNode& tl, const WarpNode& tr,
                       const WarpNode& br, const WarpNode& bl, Point3d& out) {
    const Vertex p{point.x, point.y};
    const Vertex vtl = At(tl);
    const Vertex vtr = At(tr);
    const Vertex vbr = At(br);
    const Vertex vbl = At(bl);
    const float r = TwiceArea(vtr, vbr, p);
    const float t = TwiceArea(vtl, vtr, p);
    // The part on the diagonal TL-BR, which both triangles share, so it is reused for the lower
    // one.
    const float u = TwiceArea(vtl, vbr, p);
    float dx = 0.0f;
    float dy = 0.0f;
    const float upper = r + t + u;
    if (Holds(TwiceArea(vtl, vtr, vbr), upper)) {
        // Each corner is weighted by the part area opposite to it: r lies on edge TR-BR and so
        // belongs to TL, u to TR and t to BR.
        dx = Blend(r, tl.dx, u, tr.dx, t, br.dx, upper);
        dy = Blend(r, tl.dy, u, tr.dy, t, br.dy, upper);
    } else {
        const float rb = TwiceArea(vbl, vbr, p);
        const float b = TwiceArea(vbl, vtl, p);
        const float lower = u + rb + b;
        if (!Holds(TwiceArea(vtl, vbr, vbl), lower)) {
            return false;
        }
        dx = Blend(rb, tl.dx, u, bl.dx, b, br.dx, lower);
        dy = Blend(rb, tl.dy, u, bl.dy, b, br.dy, lower);
    }
    out = {point.x - static_cast<double>(dx), point.y - static_cast<double>(dy), 0.0};
    return true;
}

int getWarpFeature(int32_t cols, int32_t rows, const WarpResult& result,
                   const std::vector<Point3d>& points, std::vector<Point3d>& out) {
    // Runs before the early returns, so the output has its full size and zeros in each case. It
    // must not be the same vector as the input points, which would be erased here.
    out.assign(points.size(), Point3d{0.0, 0.0, 0.0});
    if (rows < 2 || cols < 2) {
        return 0;
    }
    const size_t nodes = static_cast<size_t>(rows) * static_cast<size_t>(cols);
    if (result.warpX.size() < nodes || result.warpY.size() < nodes || result.diffX.size() < nodes ||
        result.diffY.size() < nodes) {
        return 0;
    }
    std::vector<bool> mapped(points.size(), false);
    // Counts the points still unmapped, which ends both cell loops as soon as the last one is
    // placed.
    size_t remaining = points.size();
    const size_t width = static_cast<size_t>(cols);
    for (size_t i = 0; i + 1 < static_cast<size_t>(rows) && remaining > 0; ++i) {
        for (size_t k = 0; k + 1 < width && remaining > 0; ++k) {
            const size_t top = i * width + k;
            const WarpNode tl = NodeAt(result, top);
            const WarpNode tr = NodeAt(result, top + 1);
            const WarpNode bl = NodeAt(result, top + width);
            const WarpNode br = NodeAt(result, top + width + 1);
            for (size_t n = 0; n < points.size(); ++n) {
                if (mapped[n] || !InBox(points[n], tl, tr, br, bl)) {
                    continue;
                }
                if (UnwarpPointInCell(points[n], tl, tr, br, bl, out[n])) {
                    mapped[n] = true;
                    --remaining;
                }
            }
        }
    }
    return 0;
}
