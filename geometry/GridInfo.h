// Geometry and row timing of the warp grid laid over the EIS source image. Grid point (row i,
// column j) lies at x = stepX * j - offsetX, y = stepY * i - offsetY; the grid reaches one step
// beyond the image on every side.
#pragma once

#include <cstdint>

#include "geometry/FrameStruct.h"
#include "geometry/PadFree.h"

// What the grid's point positions depend on: its size, spacing and offsets.
struct GridLayout {
    int32_t rows = 0;
    int32_t cols = 0;
    float stepY = 0.0f;
    float stepX = 0.0f;
    float offsetY = 0.0f;
    float offsetX = 0.0f;

    // Bit for bit: positions computed from bit-identical layouts are bit-identical (also for
    // signed zeros and NaN, which a value comparison would tell apart or never match).
    bool SameBits(const GridLayout& other) const;
};

class GridInfo {
  public:
    GridInfo() = default;
    virtual ~GridInfo();
    // Stores the size and spreads it over srcW x srcH of `padFree` with a one-step border.
    virtual int SetGridSize(int32_t rows, int32_t cols, const PadFree& padFree);
    // Row timing from frameTime, rollingShutter, exposure_us and expoDirect of `timing` and the
    // zoom factor of `padFree`. Call after SetGridSize.
    virtual int SetGridTime(const FrameStruct& timing, const PadFree& padFree);
    // Fractional grid row of image row y.
    virtual float GetRowCoord(float y) const;
    GridLayout Layout() const;

    int32_t gridHnum = 0;
    int32_t gridWnum = 0;
    float stepY = 0.0f;
    float stepX = 0.0f;
    float offsetY = 0.0f;       // negative position of row 0
    float offsetX = 0.0f;       // negative position of column 0
    float rowTime = 0.0f;       // microseconds between two grid rows
    double firstRowTime = 0.0;  // microseconds
    double centerTime = 0.0;    // microseconds
};
