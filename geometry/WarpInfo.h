// The warp calculator: rotation vectors to matrices, rotation differences (with OIS shift) to
// image warps, and the warp of one point through the per-row matrices of the grid. No state.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "geometry/Matrix3.h"

// A rotation difference in the gyro's axes, radians.
struct RotationDelta {
    double x;
    double y;
    double z;
};

// OIS shifts of one row in pixels: (p0, p1) the row's own lens shift, (p2, p3) the reference's.
struct OisShift {
    double p0;
    double p1;
    double p2;
    double p3;
};

constexpr OisShift kNoOisShift{0.0, 0.0, 0.0, 0.0};

// The grid a point is warped through, and the source image it lies on.
struct GridWarpGeometry {
    int32_t cols;
    int32_t rows;
    float stepX;
    float stepY;
    float offsetX;
    float offsetY;
    float srcW;
    float srcH;
};

class WarpInfo {
  public:
    WarpInfo() = default;
    virtual ~WarpInfo();

    // Appends the warp of a rotation difference to `out`: K * R * Ks^-1 normalised by its (2,2)
    // element, with R the rotation (-rot.y, -rot.x, -rot.z), K the camera of focal length f and
    // principal point at the image centre (mode 1: the origin, so coordinates are relative to the
    // centre) and Ks the same camera with its principal point moved by -(p0 + p2, p1 + p3).
    virtual int rotMatOIS(std::vector<Matrix3>& out, int mode, const RotationDelta& rot,
                          const OisShift& shift, float srcW, float srcH, float f) const;
    // Warps the point (x, y), relative to the image centre, with homogeneous weight w through the
    // matrices of its grid cell's two rows and blends the cell corners bilinearly. Returns 1 and
    // leaves the point when there is no row matrix.
    virtual int InterpolationGridWarp(const std::vector<Matrix3>& rowMatrices,
                                      const GridWarpGeometry& grid, float& x, float& y,
                                      float w) const;
    // Rodrigues' rotation for the vector (a, b, c); the identity (returning 1) below 2^-52 rad.
    virtual int RotVecToMat(float a, float b, float c, std::array<float, 9>& rotation) const;

    // The matrix rotMatOIS appends.
    Matrix3 RotationWarp(int mode, const RotationDelta& rot, const OisShift& shift, float srcW,
                         float srcH, float f) const;
};
