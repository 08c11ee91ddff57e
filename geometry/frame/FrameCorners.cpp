// Displacement of the output image's corners, read from the warp grid of the frame.
#include <algorithm>
#include <cmath>

#include "common/base/Log.h"
#include "common/bounded/SaturatingCast.h"
#include "geometry/DivideGuard.h"
#include "geometry/GridCell.h"
#include "geometry/frame/FrameInfo.h"

namespace {

// Truncated half difference between the source and the destination size.
int32_t CropPad(float source, float destination) {
    // Sizes 1920 and 1600 give 160; 1921 and 1600 give 160.5, cut to 160. A destination larger
    // than the source gives a negative pad.
    return eis::SaturatingTrunc<int32_t>((source - destination) / 2.0f);
}

// Last column (row) of the output image.
float LastOutputPixel(float source, float destination) {
    // The width is what remains of the source after one pad on each side, which matches the pad
    // CalWarpPointCoord adds: 1920 with pads of 160 leaves 1600, so the last column is 1599.
    return static_cast<float>(eis::SaturatingTrunc<int32_t>(
               source - 2.0f * static_cast<float>(CropPad(source, destination)))) -
           1.0f;
}

}  // namespace

int frameInfo::OutputWarpCorners() {
    // The corner lookup takes its sizes, steps and offsets from the result alone, so they have to
    // be copied in first.
    CopyResultGeometry(m_warpResult);
    return getWarpCorners(m_warpResult);
}

void frameInfo::CopyResultGeometry(WarpResult& result) const {
    result.frameId = m_frameStruct.frameId;
    result.timeStamp = m_frameStruct.frameTimeNs;
    // Without a grid or crop object the result keeps the values it already had.
    if (m_gridInfo) {
        result.gridHnum = m_gridInfo->gridHnum;
        result.gridWnum = m_gridInfo->gridWnum;
        result.stepY = m_gridInfo->stepY;
        result.stepX = m_gridInfo->stepX;
        result.offsetY = m_gridInfo->offsetY;
        result.offsetX = m_gridInfo->offsetX;
    }
    if (m_cropInfo) {
        const CropStruct& crop = m_cropInfo->cropData;
        result.srcW = crop.srcW;
        result.srcH = crop.srcH;
        result.dstW = crop.dstW;
        result.dstH = crop.dstH;
        result.eisExtra0 = crop.eisExtra0;
        result.eisExtra1 = crop.eisExtra1;
    }
}

int frameInfo::getWarpCorners(const WarpResult& result) {
    m_cornerDiff.clear();
    const float right = LastOutputPixel(result.srcW, result.dstW);
    const float bottom = LastOutputPixel(result.srcH, result.dstH);
    const Point2f corners[] = {{0.0f, 0.0f}, {right, 0.0f}, {right, bottom}, {0.0f, bottom}};
    for (const Point2f& corner : corners) {
        Point2f diff{0.0f, 0.0f};
        // The status is not read: a corner outside the grid gives a zero displacement, so the list
        // still gets its four entries, which the log line below indexes.
        CalWarpPointCoord(corner, result, diff);
        m_cornerDiff.push_back(diff);
    }
    EIS_LOGD_IF(g_switch.log.dataCheck,
                "CornerPoint diff: frameID: %d, LT[%.1f, %.1f], RT[%.1f, %.1f], RB[%.1f, %.1f], "
                "LB[%.1f, %.1f]",
                result.frameId, m_cornerDiff[0].x, m_cornerDiff[0].y, m_cornerDiff[1].x,
                m_cornerDiff[1].y, m_cornerDiff[2].x, m_cornerDiff[2].y, m_cornerDiff[3].x,
                m_cornerDiff[3].y);
    return 0;
}

int frameInfo::CalWarpPointCoord(const Point2f& point, const WarpResult& result,
                                 Point2f& out) const {
    const float stepX = EIS_GUARD_DIVISOR(result.stepX);
    const float stepY = EIS_GUARD_DIVISOR(result.stepY);
    // Output pixels are moved into source coordinates and then into the grid's. With srcW 1920,
    // dstW 1600, offsetX 0 and stepX 60, x = 0 becomes 160, and 160 / 60 = 2.67 lies between
    // columns 2 and 3.
    const float gx =
        point.x + static_cast<float>(CropPad(result.srcW, result.dstW)) + result.offsetX;
    const float gy =
        point.y + static_cast<float>(CropPad(result.srcH, result.dstH)) + result.offsetY;
    const int32_t j = TruncatedCell(gx / stepX, result.gridWnum);
    const int32_t i = TruncatedCell(gy / stepY, result.gridHnum);
    // Negative counts become 0 before the cast, which would otherwise turn them into huge sizes.
    const size_t cells = static_cast<size_t>(std::max(result.gridWnum, 0)) *
                         static_cast<size_t>(std::max(result.gridHnum, 0));
    // The blend reads the cell's right and lower neighbours, so the last column and row have no
    // complete cell.
    const bool inside = j >= 0 && j + 1 < result.gridWnum && i >= 0 && i + 1 < result.gridHnum;
    // The grid counts alone do not prove that the displacement lists are filled; with shorter
    // lists the blend would read past their end.
    if (!inside || result.diffX.size() < cells || result.diffY.size() < cells || cells == 0) {
        EIS_LOGD_IF(g_switch.log.frameInfo,
                    "GridID error: xID %d, yID %d, gridNumW %d, gridNumH %d, diff size %d", j, i,
                    result.gridWnum, result.gridHnum, static_cast<int>(result.diffX.size()));
        out = {0.0f, 0.0f};
        return 1;
    }
    const CellBlend blend = BlendInCell(gx, gy, j, i, stepX, stepY);
    // Values are stored row by row: with 35 columns, i = 1 and j = 2 give top 37 and below 72, so
    // the blend reads 37, 38, 72 and 73.
    const size_t top = static_cast<size_t>(i) * result.gridWnum + j;
    const size_t below = top + result.gridWnum;
    auto blended = [&](const std::vector<float>& values) {
        return static_cast<float>(
            blend.Of(values[top], values[top + 1], values[below], values[below + 1]));
    };
    out = {blended(result.diffX), blended(result.diffY)};
    return 0;
}
