/*
 * Builds a projective matrix from a rotation and an image shift, and warps points with a list of
 * such matrices, one per grid row. RotationWarp combines the camera, the rotation from RotVecToMat
 * and the inverse camera; rotMatOIS appends the result to a list. InterpolationGridWarp takes such
 * a list, projects the four corners of the grid cell around a point and interpolates between them,
 * so the list must be filled in row order first.
 */
#include "geometry/WarpInfo.h"

#include <algorithm>
#include <cmath>

#include "geometry/DivideGuard.h"
#include "geometry/GridCell.h"

namespace {

using Matrix3f = std::array<float, 9>;

constexpr float kRotationEpsilon = 2.220446049250313e-16f;  // 2^-52

// The camera with focal length f and principal point (px, py), and its inverse.
Matrix3f Camera(float f, float px, float py) {
    return {f, 0.0f, px, 0.0f, f, py, 0.0f, 0.0f, 1.0f};
}

Matrix3f InverseCamera(float f, float px, float py) {
    const float inv = 1.0f / EIS_GUARD_DIVISOR(f);
    return {inv, 0.0f, -px * inv, 0.0f, inv, -py * inv, 0.0f, 0.0f, 1.0f};
}

struct Projected {
    double u;
    double v;
};

Projected Project(const Matrix3& m, double x, double y, double w) {
    const double q = m[6] * x + m[7] * y + m[8] * w;
    const double scale = GuardDivisor(q, "InterpolationGridWarp", __LINE__);
    return {(m[0] * x + m[1] * y + m[2] * w) / scale, (m[3] * x + m[4] * y + m[5] * w) / scale};
}

// The inner max keeps the bounds ordered for a count of zero, as std::clamp requires.
int32_t ClampIndex(int32_t index, int32_t count) {
    return std::clamp(index, 0, std::max(count - 1, 0));
}

// A row beyond the list reuses the last matrix. The list must not be empty, which
// InterpolationGridWarp checks on entry.
const Matrix3& RowMatrix(const std::vector<Matrix3>& rows, int32_t row) {
    return rows[static_cast<size_t>(ClampIndex(row, static_cast<int32_t>(rows.size())))];
}

}  // namespace

WarpInfo::~WarpInfo() = default;

// Rodrigues' formula: the vector's length is the angle and its direction the axis. (0, 0, pi/2)
// turns (1, 0, 0) into (0, 1, 0). Below the threshold the axis would come from a division by
// almost zero, so the identity is returned with 1, which RotationWarp ignores.
int WarpInfo::RotVecToMat(float a, float b, float c, std::array<float, 9>& rotation) const {
    const float theta = std::sqrt(a * a + b * b + c * c);
    if (theta < kRotationEpsilon) {
        rotation = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
        return 1;
    }
    const float kx = a / theta;
    const float ky = b / theta;
    const float kz = c / theta;
    const float cosT = std::cos(theta);
    const float sinT = std::sin(theta);
    const float oneMinusCos = 1.0f - cosT;
    rotation = {cosT + kx * kx * oneMinusCos,      kx * ky * oneMinusCos - kz * sinT,
                kx * kz * oneMinusCos + ky * sinT, ky * kx * oneMinusCos + kz * sinT,
                cosT + ky * ky * oneMinusCos,      ky * kz * oneMinusCos - kx * sinT,
                kz * kx * oneMinusCos - ky * sinT, kz * ky * oneMinusCos + kx * sinT,
                cosT + kz * kz * oneMinusCos};
    return 0;
}

Matrix3 WarpInfo::RotationWarp(int mode, const RotationDelta& rot, const OisShift& shift,
                               float srcW, float srcH, float f) const {
    std::array<float, 9> rotation{};
    // The x and y components change places and all three are negated before they form the rotation
    // vector.
    RotVecToMat(static_cast<float>(-rot.y), static_cast<float>(-rot.x), static_cast<float>(-rot.z),
                rotation);
    // Mode 1 puts the origin at the image centre, the coordinates in which InterpolationGridWarp
    // projects its corners; other modes count from the image corner.
    const float cx = mode == 1 ? 0.0f : srcW / 2.0f;
    const float cy = mode == 1 ? 0.0f : srcH / 2.0f;
    // Only the inverse camera gets the shifted centre, so without rotation the matrix is a plain
    // translation: p0 + p2 = 3 moves x by +3.
    const float shiftedX = cx - static_cast<float>(shift.p0 + shift.p2);
    const float shiftedY = cy - static_cast<float>(shift.p1 + shift.p3);
    const Matrix3f warpF =
        Multiply3(Multiply3(Camera(f, cx, cy), rotation), InverseCamera(f, shiftedX, shiftedY));
    // A common factor does not change the projected point; dividing by the last element brings it
    // to 1.
    const double scale = EIS_GUARD_DIVISOR(static_cast<double>(warpF[8]));
    Matrix3 warp{};
    for (size_t k = 0; k < warp.size(); ++k) {
        warp[k] = static_cast<double>(warpF[k]) / scale;
    }
    return warp;
}

int WarpInfo::rotMatOIS(std::vector<Matrix3>& out, int mode, const RotationDelta& rot,
                        const OisShift& shift, float srcW, float srcH, float f) const {
    // Appends without clearing, so the position in the list, later read as the grid row, depends
    // on what the caller left in it.
    out.push_back(RotationWarp(mode, rot, shift, srcW, srcH, f));
    return 0;
}

int WarpInfo::InterpolationGridWarp(const std::vector<Matrix3>& rowMatrices,
                                    const GridWarpGeometry& grid, float& x, float& y,
                                    float w) const {
    if (rowMatrices.empty()) {
        return 1;
    }
    // Corner positions relative to the image centre subtract the grid origin as one sum; the
    // point's grid position adds its two terms left to right.
    const float originX = grid.srcW / 2.0f + grid.offsetX;
    const float originY = grid.srcH / 2.0f + grid.offsetY;
    const float stepX = EIS_GUARD_DIVISOR(grid.stepX);
    const float stepY = EIS_GUARD_DIVISOR(grid.stepY);
    // Undoes the centring to get a position from grid column 0: srcW 1920, offsetX 60, stepX 60
    // and x 30 give gx 1050 and cell 17.5, hence j0 = 17 with corners at x = 0 and 60.
    const float gx = x + grid.srcW / 2.0f + grid.offsetX;
    const float gy = y + grid.srcH / 2.0f + grid.offsetY;
    const int32_t j0 = ClampIndex(TruncatedCell(gx / stepX, grid.cols), grid.cols);
    const int32_t i0 = ClampIndex(TruncatedCell(gy / stepY, grid.rows), grid.rows);
    // In the last column or row both corners coincide instead of indexing past the grid.
    const int32_t j1 = ClampIndex(j0 + 1, grid.cols);
    const int32_t i1 = ClampIndex(i0 + 1, grid.rows);

    const double left = stepX * static_cast<float>(j0) - originX;
    const double right = stepX * static_cast<float>(j1) - originX;
    const double top = stepY * static_cast<float>(i0) - originY;
    const double bottom = stepY * static_cast<float>(i1) - originY;
    const Matrix3& upper = RowMatrix(rowMatrices, i0);
    const Matrix3& lower = RowMatrix(rowMatrices, i1);
    // The upper corners use the matrix of row i0 and the lower ones that of row i1, so the blend
    // also passes gradually from one row's motion to the next.
    const Projected p00 = Project(upper, left, top, w);
    const Projected p01 = Project(upper, right, top, w);
    const Projected p10 = Project(lower, left, bottom, w);
    const Projected p11 = Project(lower, right, bottom, w);

    const CellBlend blend = BlendInCell(gx, gy, j0, i0, stepX, stepY);
    x = static_cast<float>(blend.Of(p00.u, p01.u, p10.u, p11.u));
    y = static_cast<float>(blend.Of(p00.v, p01.v, p10.v, p11.v));
    return 0;
}
