// The warp of a frame: per-row matrices from the rotation differences between the smoothed and
// the measured camera path, and every grid point warped through them.
#include <algorithm>
#include <atomic>
#include <cmath>

#include "common/base/Log.h"
#include "geometry/DivideGuard.h"
#include "geometry/RowBlend.h"
#include "geometry/frame/FrameInfo.h"

namespace {

constexpr size_t kOisValues = 3;
constexpr float kSubPixel = 16.0f;  // displacements are kept in 1/16 pixel

// A missing row, or a value beyond the row's length, reads as 0, so an OIS row with only two
// values gives 0 for its third.
double ValueAt(const std::vector<OisDataStruct>& rows, size_t row, size_t k) {
    if (row >= rows.size() || k >= rows[row].data.size()) {
        return 0.0;
    }
    return rows[row].data[k];
}

RotationDelta Difference(const GyroDataStruct& a, const GyroDataStruct& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// Rounds to the nearest 1/16 pixel, halves away from zero.
float RoundToSubPixel(float value) {
    // 0.30 becomes 4.8 sixteenths, rounds to 5 and comes back as 0.3125.
    return std::round(value * kSubPixel) / kSubPixel;
}

float ClampToMargin(float value, float margin) {
    return std::clamp(value, -margin, margin);
}

// A 4000-pixel source with a 3200-pixel destination leaves 400 on each side. The floor of 0
// matters because std::clamp in ClampToMargin is undefined when its lower bound exceeds its upper
// one.
float HalfMargin(float source, float destination) {
    return std::max(0.0f, (source - destination) / 2.0f);
}

// Counted for the tests that check how many warps a stream computes.
std::atomic<uint64_t> g_warpsComputed{0};

// Per-thread list of the second path's row matrices, so that repeated warps do not allocate.
std::vector<Matrix3>& ScratchRows() {
    // One list per thread needs no lock. Its contents last only until the next BuildRowRotations
    // into it on the same thread.
    thread_local std::vector<Matrix3> rows;
    return rows;
}

}  // namespace

int frameInfo::CalculateFrameWarp() {
    if (DeferFrameWarp() != 0) {
        return 1;
    }
    SettleWarp();
    return 0;
}

// Prepares the rows and leaves the matrices and the grid to SettleWarp. ApplyFaceFactor rewrites
// the gyro rows in place, so a second call on the same rows would scale their deviations again.
int frameInfo::DeferFrameWarp() {
    // The line names the warp, whichever way it is computed.
    if (!HasWarpObjects("CalculateFrameWarp")) {
        return 1;
    }
    FillSmoothedRows();
    ApplyFaceFactor();
    m_warpPending = true;
    return 0;
}

void frameInfo::SettleWarp() {
    if (!m_warpPending) {
        return;
    }
    // Cleared before the work, so that later calls return at once and each deferral is computed a
    // single time.
    m_warpPending = false;
    g_warpsComputed.fetch_add(1, std::memory_order_relaxed);
    // Must run before CalculateWarpGrid, which reads both the row matrices and, with ERS on, the
    // frame matrix in m_stabMatrix.
    BuildRowRotations(m_rowRotations, m_stabMatrix, ersFlag);
    const bool ers = ersFlag != 0;
    CalculateWarpGrid(m_rowRotations, m_warpResult, false, ers, m_cropInfo->pixelFactorX,
                      m_cropInfo->pixelFactorY);
    if (disFlag != 0 && ersFlag == 1) {
        std::vector<Matrix3>& rows = ScratchRows();
        // Mode 0 puts the whole correction into the row matrices. The second path has its own
        // result and matrix list, so the first path's output stays as it is.
        BuildRowRotations(rows, m_stabMatrixNoErs, 0);
        CalculateWarpGrid(rows, m_warpResultNoErs, false, false, 1.0f, 1.0f);
    }
}

uint64_t frameInfo::WarpsComputed() {
    return g_warpsComputed.load(std::memory_order_relaxed);
}

void frameInfo::FillSmoothedRows() {
    // Negative grid counts are raised to 0 first, since the cast to size_t would turn them into a
    // huge row count.
    const size_t rows =
        m_gridInfo ? static_cast<size_t>(std::max(m_gridInfo->gridHnum, 0)) : m_gyroGrid.size();
    // All rows share the smoothed centre, so differences between rows come from the measured
    // samples alone.
    m_smoothedRows.assign(rows, m_smoothedCenter);
    m_smoothedOisRows.resize(rows);
    for (OisDataStruct& row : m_smoothedOisRows) {
        row.sensorId = 0;
        row.timeStamp = 0;
        row.data.assign(kOisValues, 0.0);
        row.dataStatus = 0;
    }
}

// Scales every row's x and y deviation from the centre row by the face rolling-shutter factors.
void frameInfo::ApplyFaceFactor() {
    if (m_gyroGrid.empty()) {
        return;
    }
    const GyroDataStruct centre = m_gyroGrid[m_gyroGrid.size() / 2];
    const double factorX = m_faceInfo->faceRsFactorX;
    const double factorY = m_faceInfo->faceRsFactorY;
    for (GyroDataStruct& row : m_gyroGrid) {
        // With centre 0.10 and factor 0.5, a row at 0.14 becomes 0.12. The centre row has no
        // deviation and keeps its value.
        row.x = centre.x + static_cast<float>((row.x - centre.x) * factorX);
        row.y = centre.y + static_cast<float>((row.y - centre.y) * factorY);
    }
}

// Mode 1 measures a row against its own frame's centre row, which leaves only the motion within
// the frame; other modes measure against the smoothed path. With smoothed 0.02, centre 0.05 and
// row 0.06, mode 1 gives -0.01 and the others -0.04; the missing -0.03 goes into the frame matrix
// in BuildRowRotations. The row must exist in m_gyroGrid.
RotationDelta frameInfo::RowDelta(size_t row, int mode) const {
    const size_t centre = m_gyroGrid.size() / 2;
    const GyroDataStruct& reference =
        mode == 1 ? m_gyroGrid[centre]
                  : (row < m_smoothedRows.size() ? m_smoothedRows[row] : m_smoothedCenter);
    RotationDelta delta = Difference(reference, m_gyroGrid[row]);
    // Flag 1 adds the OIS values to the rotation, while flag 2 passes them as a shift through
    // RowOisShift, so they are not counted twice.
    if (oisFlag == 1) {
        delta.x += ValueAt(m_smoothedOisRows, row, 0) - ValueAt(m_oisGrid, row, 0);
        delta.y += ValueAt(m_smoothedOisRows, row, 1) - ValueAt(m_oisGrid, row, 1);
        delta.z += ValueAt(m_smoothedOisRows, row, 2) - ValueAt(m_oisGrid, row, 2);
    }
    return delta;
}

OisShift frameInfo::RowOisShift(size_t row) const {
    if (oisFlag != 2) {
        return kNoOisShift;
    }
    return {-ValueAt(m_oisGrid, row, 0), -ValueAt(m_oisGrid, row, 1),
            ValueAt(m_smoothedOisRows, row, 0), ValueAt(m_smoothedOisRows, row, 1)};
}

int frameInfo::BuildRowRotations(std::vector<Matrix3>& rows, std::vector<Matrix3>& frameMatrix,
                                 int mode) {
    rows.clear();
    frameMatrix.clear();
    if (!HasWarpObjects(__func__)) {
        // Even on failure the frame matrix list holds one element, an identity.
        frameMatrix.push_back(kIdentity3);
        return 1;
    }
    const float srcW = m_cropInfo->cropData.srcW;
    const float srcH = m_cropInfo->cropData.srcH;
    const float focal = m_frameStruct.focalLength;
    for (size_t row = 0; row < m_gyroGrid.size(); ++row) {
        m_warpInfo->rotMatOIS(rows, 1, RowDelta(row, mode), RowOisShift(row), srcW, srcH, focal);
    }
    // Outside mode 1 the row matrices already carry the frame's whole rotation, so the frame
    // matrix must add nothing.
    if (mode != 1 || m_gyroGrid.empty()) {
        frameMatrix.push_back(kIdentity3);
        return 0;
    }
    const size_t centre = m_gyroGrid.size() / 2;
    const GyroDataStruct& smoothed =
        centre < m_smoothedRows.size() ? m_smoothedRows[centre] : m_smoothedCenter;
    // A focal length of 3000 with a pixel factor of 1.5 gives 2000 here; the row matrices above
    // use the undivided focal length.
    const float frameFocal = focal / EIS_GUARD_DIVISOR(m_cropInfo->pixelFactorX);
    m_warpInfo->rotMatOIS(frameMatrix, 1, Difference(smoothed, m_gyroGrid[centre]), kNoOisShift,
                          srcW, srcH, frameFocal);
    return 0;
}

// The offset list must not be empty; WarpPoint checks this before calling.
Point2d frameInfo::RowOffsetAt(float rowCoord) const {
    // A point beyond the grid takes the end row's offset whole.
    const RowBlend blend =
        BlendRows(rowCoord, m_rowOffsets.size(), RowClamp::kRow, WeightPrecision::kDouble);
    const Point2d& a = m_rowOffsets[blend.lower];
    const Point2d& b = m_rowOffsets[blend.upper];
    return {blend.Mix(a.x, b.x), blend.Mix(a.y, b.y)};
}

// Without ERS the row offset and the SAT transform are applied to the point itself, before the row
// matrices. With ERS they are left out here and go into the frame matrix through FrameMatrixOf.
Point2f frameInfo::WarpPoint(const std::vector<Matrix3>& rows, const GridWarpGeometry& grid,
                             float x, float y, bool rowOffsetsOn, bool ers) const {
    float w = 1.0f;
    if (!ers) {
        if (rowOffsetsOn && !m_rowOffsets.empty()) {
            // Undoes the centring of the grid to find the row. With step 100, offset 50, height
            // 1000 and pixel factor 1, row 3 has y = -250, and (-250 + 500 + 50) / 100 gives 3
            // again.
            const float rowCoord =
                (y + grid.srcH / 2.0f + grid.offsetY) / EIS_GUARD_DIVISOR(grid.stepY);
            const Point2d offset = RowOffsetAt(rowCoord);
            x = static_cast<float>(x - offset.x);
            y = static_cast<float>(y - offset.y);
        }
        m_satInfo->SatTransformPoint(x, y, w);
    }
    m_warpInfo->InterpolationGridWarp(rows, grid, x, y, w);
    return {x, y};
}

// stabMatrix[0] * M_sat * T, T the translation by minus the middle row offset.
Matrix3 frameInfo::FrameMatrixOf(bool rowOffsetsOn) const {
    Matrix3 translation = kIdentity3;
    if (rowOffsetsOn && !m_rowOffsets.empty()) {
        const Point2d& middle = m_rowOffsets[m_rowOffsets.size() / 2];
        // Elements 2 and 5 are the x and y translation of a row-major 3x3 matrix.
        translation[2] = -middle.x;
        translation[5] = -middle.y;
    }
    m_satInfo->SatTransformMatrix(translation);
    const Matrix3& stab = m_stabMatrix.empty() ? kIdentity3 : m_stabMatrix.front();
    return Multiply3(stab, translation);
}

int frameInfo::CalculateWarpGrid(const std::vector<Matrix3>& rows, WarpResult& result,
                                 bool rowOffsetsOn, bool ers, float pixelFactorX,
                                 float pixelFactorY) {
    // Emptied before the object check, so a failed call leaves no points of an earlier warp
    // behind.
    result.warpX.clear();
    result.warpY.clear();
    result.diffX.clear();
    result.diffY.clear();
    result.stabMatrix.clear();
    if (!HasWarpObjects(__func__)) {
        return 1;
    }
    const GridInfo& gridInfo = *m_gridInfo;
    const CropStruct& crop = m_cropInfo->cropData;
    const GridWarpGeometry grid{gridInfo.gridWnum, gridInfo.gridHnum, gridInfo.stepX,
                                gridInfo.stepY,    gridInfo.offsetX,  gridInfo.offsetY,
                                crop.srcW,         crop.srcH};
    const float marginX = HalfMargin(crop.srcW, crop.dstW);
    const float marginY = HalfMargin(crop.srcH, crop.dstH);
    const bool eisDisabled = g_switch.eisDisable;
    if (eisDisabled) {
        if (m_stabMatrix.empty()) {
            m_stabMatrix.push_back(kIdentity3);
        }
        // Keeps the stabilising rotation out of the frame matrix built below. The displacements
        // are zeroed in the loop, but lens correction still applies.
        m_stabMatrix.front() = kIdentity3;
    }
    for (int32_t i = 0; i < grid.rows; ++i) {
        const float y = grid.stepY * static_cast<float>(i) - grid.offsetY;
        for (int32_t j = 0; j < grid.cols; ++j) {
            const float x = grid.stepX * static_cast<float>(j) - grid.offsetX;
            const float xc = (x - crop.srcW / 2.0f) * pixelFactorX;
            const float yc = (y - crop.srcH / 2.0f) * pixelFactorY;
            const Point2f warped = WarpPoint(rows, grid, xc, yc, rowOffsetsOn, ers);
            float dx = warped.x - xc;
            float dy = warped.y - yc;
            // Holds the shift within the border between source and destination: with a margin of
            // 40, a shift of 55.3 becomes 40.
            if (!ers) {
                dx = ClampToMargin(dx, marginX);
                dy = ClampToMargin(dy, marginY);
            }
            // Rounding follows the clamp. For whole-pixel sizes the margin is a multiple of 0.5,
            // so rounding cannot push the shift past it.
            dx = eisDisabled ? 0.0f : RoundToSubPixel(dx);
            dy = eisDisabled ? 0.0f : RoundToSubPixel(dy);
            const Point2f moved{x + dx, y + dy};
            Point2f lens{0.0f, 0.0f};
            if (ldcFlag != 0) {
                // The correction is taken at the stabilised position, not at the original grid
                // point.
                m_lensDistortion->LensDistortionCorrection(crop, &moved, &lens, kLdcClampToImage);
            }
            // warpX and warpY are positions, diffX and diffY the total shift from the grid point.
            // Point (i, j) lands at index i * cols + j.
            result.warpX.push_back(moved.x + lens.x);
            result.warpY.push_back(moved.y + lens.y);
            result.diffX.push_back(lens.x + dx);
            result.diffY.push_back(lens.y + dy);
        }
    }
    // Without ERS the points already hold the full warp, so an identity is reported.
    const Matrix3 frame = ers ? FrameMatrixOf(rowOffsetsOn) : kIdentity3;
    result.stabMatrix.insert(result.stabMatrix.end(), frame.begin(), frame.end());
    result.valid = 1;
    return 0;
}

// Compares only the middle rows of the two paths. Empty or unequally long paths, or missing
// objects, give an identity and still return 0.
int frameInfo::CalCenterStabMatrix(const std::vector<GyroDataStruct>& rows) {
    std::vector<double>& centre = m_warpResult.centerMatrix;
    centre.clear();
    if (m_gyroGrid.empty() || rows.size() != m_gyroGrid.size() || !HasWarpObjects(__func__)) {
        IdentityMatrix(centre);
        return 0;
    }
    const size_t c = m_gyroGrid.size() / 2;
    const Matrix3 matrix = m_warpInfo->RotationWarp(
        1, Difference(m_gyroGrid[c], rows[c]), kNoOisShift, m_cropInfo->cropData.srcW,
        m_cropInfo->cropData.srcH, m_frameStruct.focalLength);
    centre.insert(centre.end(), matrix.begin(), matrix.end());
    return 0;
}
