/*
 * Loads the distortion table of the frame's lens and maps points through it by bilinear
 * interpolation. The same mapping is then used as a probe: FovPadCalByDistC runs it along the
 * image borders and condenses the offsets into srcFovDiff and padFreeDiff. calculateCropResolution
 * and AdjustPadFree only apply those two stored results, so FillLdcTableInfo has to run before
 * them for each frame whose table matters.
 */
#include "geometry/LensDistortion.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/base/Log.h"
#include "common/bounded/SaturatingCast.h"
#include "data/SampleSource.h"
#include "geometry/DivideGuard.h"

namespace {

// With fewer values than this in either table, the correction returns 0 and leaves its output
// untouched.
constexpr size_t kMinTableValues = 768;
constexpr uint32_t kLdcLookupKey = 1;
constexpr int32_t kEdgeSamplesX = 32;
constexpr int32_t kEdgeSamplesY = 24;
constexpr int32_t kPadSearchRows = 40;
// Kept below 2^31 - 1, so that a float passing FitsInt can be cast to int32_t; casting NaN or a
// value out of range is undefined.
constexpr float kIntRange = 2.0e9f;

// How image pixels (in image-processor input pixels) map onto the table.
struct TableScale {
    int32_t e;  // last column of the source image
    int32_t f;  // last row of the source image
    float m;    // table cells per pixel, both directions
    float bx;   // crop offset of the table, columns
    float by;   // crop offset of the table, rows
    float k;    // table values to pixels
};

bool FitsInt(float value) {
    return std::isfinite(value) && std::fabs(value) < kIntRange;
}

// False when the crop or table leaves nothing to divide by.
bool ScaleOf(const CropStruct& crop, int32_t width, int32_t height, int32_t caliWidth,
             TableScale& scale) {
    const float z = crop.ipeoutWidth / crop.ipefullWidth;
    if (caliWidth == 0 || !std::isfinite(z) || std::fabs(z) < kDivideEpsilon) {
        return false;
    }
    const float lastX = crop.srcW / z - 1.0f;
    const float lastY = crop.srcH / z - 1.0f;
    if (!FitsInt(lastX) || !FitsInt(lastY)) {
        return false;
    }
    scale.e = static_cast<int32_t>(lastX);
    scale.f = static_cast<int32_t>(lastY);
    // Both are divisors or upper clamp bounds later on, so an image of a single column or row is
    // refused.
    if (scale.e <= 0 || scale.f <= 0) {
        return false;
    }
    const float columns = static_cast<float>(width - 1);
    scale.m = columns / static_cast<float>(scale.e);
    if (std::fabs(scale.m) < kDivideEpsilon) {
        return false;
    }
    const float aspect = static_cast<float>(scale.f) / static_cast<float>(scale.e);
    scale.bx = (columns - columns * z) / 2.0f;
    // The table is centred vertically on the image's aspect ratio. With 33 x 25 cells, e = 3200, f
    // = 2400 and z = 1, the image needs 0.75 * 32 = 24 row steps and by is (24 - 24) / 2 = 0. The
    // min keeps by from falling below -0.5 when the image is taller than the table.
    scale.by = (static_cast<float>(height - 1) -
                std::min(aspect * columns * z, static_cast<float>(height))) /
               2.0f;
    // A table calibrated at width 4000 and used for an image 2000 wide has its values halved.
    scale.k = (crop.srcW / z) / static_cast<float>(caliWidth);
    return true;
}

// Truncates first and clamps afterwards; count must be at least 1, which the caller checks.
int32_t CellIndex(float coordinate, int32_t count) {
    return std::clamp(static_cast<int32_t>(coordinate), 0, count - 1);
}

// The horizontal sides are tested first, so a point beyond both the left and the top border
// reports left. Points exactly on column e or row f count as inside.
int OutsideCode(float x, float y, const TableScale& scale) {
    if (x < 0.0f) {
        return kLdcLeavesLeft;
    }
    if (x > static_cast<float>(scale.e)) {
        return kLdcLeavesRight;
    }
    if (y < 0.0f) {
        return kLdcLeavesTop;
    }
    if (y > static_cast<float>(scale.f)) {
        return kLdcLeavesBottom;
    }
    return 0;
}

// Sample columns of a margin row: the left band, the centre band and the right band.
template <typename Visit>
bool AnyRowPosition(int32_t width, Visit&& visit) {
    // For width 100 the columns are 0 to 8, 45 to 54 and 90 to 99. The scan ends at the first
    // column for which visit returns true.
    const int32_t centre = width / 2;
    const std::pair<int32_t, int32_t> bands[] = {
        {0, 8}, {centre - 5, centre + 4}, {width - 10, width - 1}};
    for (const auto& band : bands) {
        for (int32_t x = band.first; x <= band.second; ++x) {
            if (visit(x)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

void LensDistortion::FillLdcTableInfo(const SampleSource& source, const CropStruct& crop,
                                      const FrameStruct& frame) {
    if (ldcFlag == 0) {
        return;
    }
    const int32_t lensId = MakeLensId(static_cast<int32_t>(frame.camKey), frame.lensType);
    LdcStruct table;
    table.lensId = lensId;
    bool found = false;
    const std::shared_ptr<dataProcess> processor = source.FindProcessor(kDataKeyLdc);
    std::shared_ptr<LdcStruct> query = MakeSharedRecord(table);
    if (processor != nullptr && query != nullptr) {
        SharedRecord result = query;
        // The processor answers 0 also without a match; a match replaces the record.
        found =
            processor->GetData(kLdcLookupKey, result) == 0 && result != nullptr && result != query;
        if (found) {
            table = std::move(*static_cast<LdcStruct*>(result.get()));
        }
    }
    if (found) {
        tableX = std::move(table.tableX);
        tableY = std::move(table.tableY);
        tableW = table.tableW;
        tableH = table.tableH;
        ldcCaliWidth = table.ldcCaliWidth;
    } else {
        // Drops the previous lens's table, so that a failed lookup cannot leave the correction
        // running on data of another lens.
        tableX.clear();
        tableY.clear();
        tableW = 0;
        tableH = 0;
        ldcCaliWidth = 0;
        EIS_LOGD_IF(g_switch.log.dataCheck, "Lack distortionTable of lens %d", lensId);
    }
    // Reset before the flag test: with flag 3 or 4 the table still corrects points, but window and
    // margin stay unchanged.
    srcFovDiff = {0.0f, 0.0f};
    padFreeDiff = {0.0f, 0.0f};
    if (ldcFlag == 3 || ldcFlag == 4) {
        EIS_LOGD_IF(g_switch.log.frameInfo,
                    "Close Ldc fovC! srcFovDiff: x=%f, y=%f, padFreeDiff: x=%f, y=%f", srcFovDiff.x,
                    srcFovDiff.y, padFreeDiff.x, padFreeDiff.y);
        return;
    }
    // Must follow the table assignment above, since it probes the image through
    // LensDistortionCorrection, which reads those members.
    FovPadCalByDistC(crop);
    EIS_LOGD_IF(g_switch.log.frameInfo,
                "Open Ldc fovC! srcFovDiff: x=%f, y=%f, padFreeDiff: x=%f, y=%f", srcFovDiff.x,
                srcFovDiff.y, padFreeDiff.x, padFreeDiff.y);
}

int LensDistortion::LensDistortionCorrection(const CropStruct& crop, const Point2f* point,
                                             Point2f* out, int mode) const {
    if (ldcFlag == 0 || tableX.size() < kMinTableValues || tableY.size() < kMinTableValues) {
        return 0;
    }
    if (point == nullptr || out == nullptr) {
        EIS_LOGE("inputCoordinates or outputCoordinatesDiff is nullptr");
        return -1;
    }
    const int32_t width = tableW;
    const int32_t height = tableH;
    // Negative dimensions count as 0, and the product is formed in size_t rather than int32_t.
    const size_t cells = static_cast<size_t>(std::max(width, 0)) * std::max(height, 0);
    TableScale scale{};
    // Width 1 would make the scale zero. The cells test guarantees that the largest index read
    // below, i1 + width * j1, lies inside both tables.
    if (width < 2 || height < 1 || cells > tableX.size() || cells > tableY.size() ||
        !ScaleOf(crop, width, height, ldcCaliWidth, scale)) {
        EIS_LOGE("Error: Divide Zero!");
        return 0;
    }
    // A point off the image is moved to the nearest border first, and the offset written at the
    // end is measured from that moved point.
    const float v = std::clamp(point->x, 0.0f, static_cast<float>(scale.e));
    const float u = std::clamp(point->y, 0.0f, static_cast<float>(scale.f));
    const float cx = scale.m * v + scale.bx;
    const float ry = scale.m * u + scale.by;
    // With m = 0.01, bx = 0 and v = 1025, cx is 10.25: columns 10 and 11 are blended with weights
    // 0.75 and 0.25.
    const int32_t i0 = CellIndex(cx, width);
    const int32_t j0 = CellIndex(ry, height);
    // In the last column or row the neighbour is the cell itself, so the blend yields that cell's
    // value without reading past the table.
    const int32_t i1 = std::min(i0 + 1, width - 1);
    const int32_t j1 = std::min(j0 + 1, height - 1);
    const float fx = cx - std::trunc(cx);
    const float fy = ry - std::trunc(ry);
    // The crop offset converted from table cells to pixels; it is taken off each table value, so
    // the result is in the same coordinates as v and u.
    const float shiftX = scale.bx / scale.m;
    const float shiftY = scale.by / scale.m;
    auto at = [&](const std::vector<float>& table, int32_t i, int32_t j, float shift) {
        return table[static_cast<size_t>(i + width * j)] * scale.k - shift;
    };
    auto blend = [&](const std::vector<float>& table, float shift) {
        return at(table, i0, j0, shift) * (1.0f - fx) * (1.0f - fy) +
               at(table, i1, j0, shift) * fx * (1.0f - fy) +
               at(table, i0, j1, shift) * (1.0f - fx) * fy + at(table, i1, j1, shift) * fx * fy;
    };
    float mappedX = blend(tableX, shiftX);
    float mappedY = blend(tableY, shiftY);
    if (mode == kLdcClampToImage) {
        mappedX = std::clamp(mappedX, 0.0f, static_cast<float>(scale.e));
        mappedY = std::clamp(mappedY, 0.0f, static_cast<float>(scale.f));
    } else if (mode == kLdcReportOutside) {
        const int outside = OutsideCode(mappedX, mappedY, scale);
        if (outside != 0) {
            // Leaves out unwritten, so a caller has to check the return value before using the
            // offset.
            return outside;
        }
    }
    out->x = mappedX - v;
    out->y = mappedY - u;
    return 0;
}

// The return value can be ignored because offset starts at zero: without a usable table the edge
// simply shows no displacement.
float LensDistortion::EdgeOffset(const CropStruct& crop, int32_t x, int32_t y, bool wantX) const {
    const Point2f point{static_cast<float>(x), static_cast<float>(y)};
    Point2f offset{0.0f, 0.0f};
    LensDistortionCorrection(crop, &point, &offset, kLdcUnbounded);
    return wantX ? offset.x : offset.y;
}

void LensDistortion::SrcFovDiffFromEdges(const CropStruct& crop, int32_t width, int32_t height) {
    // Integer steps: width 4000 gives 125, so the samples run from 0 to 31 * 125 = 3875, and that
    // last column also serves as the right edge.
    const int32_t xStep = width / kEdgeSamplesX;
    const int32_t yStep = height / kEdgeSamplesY;
    const int32_t bottomRow = std::min((kEdgeSamplesY - 1) * yStep, height - 1);
    const int32_t rightColumn = std::min((kEdgeSamplesX - 1) * xStep, width - 1);
    float top = 0.0f;
    float bottom = 0.0f;
    for (int32_t k = 0; k < kEdgeSamplesX; ++k) {
        const int32_t x = std::min(k * xStep, width - 1);
        const float topOffset = EdgeOffset(crop, x, 0, false);
        const float bottomOffset = EdgeOffset(crop, x, bottomRow, false);
        // Keeps the offset of largest magnitude with its sign, whichever direction it points in.
        top = std::fabs(topOffset) > std::fabs(top) ? topOffset : top;
        bottom = std::fabs(bottomOffset) > std::fabs(bottom) ? bottomOffset : bottom;
    }
    float left = 0.0f;
    float right = 0.0f;
    for (int32_t k = 0; k < kEdgeSamplesY; ++k) {
        const int32_t y = std::min(k * yStep, height - 1);
        // Only inward shifts count here: left stays at or above 0 and right at or below 0.
        left = std::max(left, EdgeOffset(crop, 0, y, true));
        right = std::min(right, EdgeOffset(crop, rightColumn, y, true));
    }
    // The side with the larger shift wins, with the right and bottom signs flipped: left 6 and
    // right -9 give 9. Hence x is never negative, while y can be, as with top -5 and bottom 3.
    srcFovDiff.x = std::fabs(left) < std::fabs(right) ? -right : left;
    srcFovDiff.y = std::fabs(top) < std::fabs(bottom) ? -bottom : top;
}

// Without a usable table the correction returns 0, which matches no side, so no row leaves.
bool LensDistortion::RowLeaves(const CropStruct& crop, int32_t width, int32_t y, int side) const {
    return AnyRowPosition(width, [&](int32_t x) {
        const Point2f point{static_cast<float>(x), static_cast<float>(y)};
        Point2f offset{0.0f, 0.0f};
        return LensDistortionCorrection(crop, &point, &offset, kLdcReportOutside) == side;
    });
}

int32_t LensDistortion::VerticalPadFromRows(const CropStruct& crop, int32_t width,
                                            int32_t height) const {
    int32_t lastTopRow = 0;
    // Walks inward and stops at the first row that stays inside or at the search limit. If rows 0
    // to 4 leave, topPad is 5; at the bottom of a 2400-row image, rows 2399 to 2395 leaving also
    // give 5.
    for (int32_t y = 0; y < kPadSearchRows && RowLeaves(crop, width, y, kLdcLeavesTop); ++y) {
        lastTopRow = std::max(lastTopRow, y);
    }
    const int32_t topPad = lastTopRow == 0 ? 0 : lastTopRow + 1;
    int32_t firstBottomRow = height - 1;
    for (int32_t y = height - 1;
         y > height - kPadSearchRows && RowLeaves(crop, width, y, kLdcLeavesBottom); --y) {
        firstBottomRow = std::min(firstBottomRow, y);
    }
    const int32_t bottomPad = firstBottomRow == height - 1 ? 0 : height - firstBottomRow;
    // One vertical margin serves both edges, so the larger need decides.
    return std::max(std::abs(topPad), std::abs(bottomPad));
}

void LensDistortion::FovPadCalByDistC(const CropStruct& crop) {
    const int32_t width = eis::SaturatingTrunc<int32_t>(crop.srcW);
    const int32_t height = eis::SaturatingTrunc<int32_t>(crop.srcH);
    SrcFovDiffFromEdges(crop, width, height);
    // Negated because AdjustPadFree adds it: a need of 5 rows turns a padH of 40 into 35.
    padFreeDiff.y = static_cast<float>(-VerticalPadFromRows(crop, width, height));
    // No horizontal margin change: the rest of the system expects none for real image widths.
    padFreeDiff.x = 0.0f;
}

// Adds to the caller's window in place, so a second call on the same window widens it again.
int LensDistortion::calculateCropResolution(CropStruct& window) {
    window.dstW += srcFovDiff.x;
    window.dstH += srcFovDiff.y;
    return 0;
}

int LensDistortion::calculatePixelFactor(const CropStruct& crop, float& pixelFactorOutX,
                                         float& pixelFactorOutY) {
    PixelFactorsFromWindow(crop, pixelFactorOutX, pixelFactorOutY);
    return 0;
}

// Works on the margins that PadFree::ApplyPadFree has just copied into this object and reads back
// afterwards.
int LensDistortion::AdjustPadFree() {
    padH = eis::SaturatingTrunc<int32_t>(static_cast<float>(padH) + padFreeDiff.y);
    padW = eis::SaturatingTrunc<int32_t>(static_cast<float>(padW) + padFreeDiff.x);
    return 0;
}
