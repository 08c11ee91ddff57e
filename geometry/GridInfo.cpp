/*
 * Lays an evenly spaced grid over the source image and derives the time of its rows from the
 * rolling-shutter readout. SetGridSize has to run first, because SetGridTime and GetRowCoord work
 * from the row count, spacing and offset it stores.
 */
#include "geometry/GridInfo.h"

#include <cstring>

#include "geometry/DivideGuard.h"

GridInfo::~GridInfo() = default;

namespace {

// The grid's spacing: the image spans count - 3 steps, one step of border on either side.
float StepOver(float extent, int32_t count) {
    return extent / EIS_GUARD_DIVISOR(static_cast<float>(count - 3));
}

// Half of what the grid's count - 1 steps exceed the image by. With extent 320 and count 35 the
// step is 320 / 32 = 10 and the offset (340 - 320) / 2 = 10, exactly one step.
float OffsetOf(float step, int32_t count, float extent) {
    return (step * static_cast<float>(count - 1) - extent) / 2.0f;
}

}  // namespace

int GridInfo::SetGridSize(int32_t rows, int32_t cols, const PadFree& padFree) {
    gridHnum = rows;
    gridWnum = cols;
    stepY = StepOver(padFree.srcH, rows);
    stepX = StepOver(padFree.srcW, cols);
    offsetY = OffsetOf(stepY, rows, padFree.srcH);
    offsetX = OffsetOf(stepX, cols, padFree.srcW);
    return 0;
}

int GridInfo::SetGridTime(const FrameStruct& timing, const PadFree& padFree) {
    const double frameTime = static_cast<double>(timing.frameTime);
    const double readout = timing.rollingShutter;
    const double exposureShift =
        static_cast<double>(timing.exposure_us) * static_cast<double>(timing.expoDirect);
    const float zoom = padFree.zoomFactor;
    // Height of the grid relative to the image.
    const float gridSpan =
        stepY * static_cast<float>(gridHnum - 1) / EIS_GUARD_DIVISOR(padFree.srcH);
    const double bandReadout = static_cast<double>(zoom) * readout;
    rowTime = static_cast<float>(bandReadout * gridSpan /
                                 EIS_GUARD_DIVISOR(static_cast<double>(gridHnum - 1)));
    // Row 0 lies above the image, so it is timed before the image's first row. With zoom 1, no
    // exposure shift, readout 32000, 35 rows and srcH 320, gridSpan is 340 / 320 = 1.0625, rowTime
    // is 1000 and this becomes frameTime - 1000.
    firstRowTime = frameTime + (0.5 - 0.5 * zoom) * readout +
                   0.5 * (bandReadout * (1.0 - gridSpan) + exposureShift);
    centerTime = frameTime + 0.5 * (bandReadout + exposureShift);
    return 0;
}

float GridInfo::GetRowCoord(float y) const {
    return (offsetY + y) / EIS_GUARD_DIVISOR(stepY);
}

GridLayout GridInfo::Layout() const {
    return GridLayout{gridHnum, gridWnum, stepY, stepX, offsetY, offsetX};
}

bool GridLayout::SameBits(const GridLayout& other) const {
    static_assert(sizeof(GridLayout) == 2 * sizeof(int32_t) + 4 * sizeof(float),
                  "no padding: memcmp sees the values alone");
    return std::memcmp(this, &other, sizeof(GridLayout)) == 0;
}
