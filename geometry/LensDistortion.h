// Lens distortion correction of a frame: maps source image points through the lens's distortion
// table, and derives from the table how much the destination window and the vertical margin must
// change so that the warp stays inside the valid image.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/CropInfo.h"
#include "geometry/FrameStruct.h"
#include "geometry/PadFree.h"
#include "geometry/Point2.h"

class SampleSource;

// What a mapped point did, by LensDistortionCorrection mode.
enum LdcMode : int {
    kLdcClampToImage = 0,   // the corrected point is clamped into the image
    kLdcReportOutside = 1,  // returns where the corrected point leaves the image
    kLdcUnbounded = 2,      // neither
};

// Return values of kLdcReportOutside (tested in this order).
enum LdcOutside : int {
    kLdcLeavesLeft = 3,
    kLdcLeavesRight = 4,
    kLdcLeavesTop = 1,
    kLdcLeavesBottom = 2,
};

class LensDistortion : public PadFree, public cropInfo {
  public:
    // Takes the frame lens's table from the data manager (or none) and, unless the flag closes
    // the FOV part (3 or 4), derives srcFovDiff and padFreeDiff from it.
    void FillLdcTableInfo(const SampleSource& source, const CropStruct& crop,
                          const FrameStruct& frame);
    // Writes the offset (corrected - input) of `point` to `out`. Returns 0 (also when the table
    // or crop leaves nothing to map, with `out` untouched), -1 for a missing argument, and in
    // kLdcReportOutside mode the LdcOutside value of a point that leaves the image.
    int LensDistortionCorrection(const CropStruct& crop, const Point2f* point, Point2f* out,
                                 int mode) const;
    // srcFovDiff from the table's offsets along the image edges and padFreeDiff.y from the rows
    // at the top and bottom whose points leave the image.
    void FovPadCalByDistC(const CropStruct& crop);

    int calculateCropResolution(CropStruct& window) override;
    int calculatePixelFactor(const CropStruct& crop, float& pixelFactorOutX,
                             float& pixelFactorOutY) override;
    int AdjustPadFree() override;

    std::vector<float> tableX;
    std::vector<float> tableY;
    int32_t tableW = 0;
    int32_t tableH = 0;
    int32_t ldcCaliWidth = 0;
    int32_t ldcFlag = 0;  // 0 disables every operation
    Point2f srcFovDiff{0.0f, 0.0f};
    Point2f padFreeDiff{0.0f, 0.0f};

  private:
    float EdgeOffset(const CropStruct& crop, int32_t x, int32_t y, bool wantX) const;
    void SrcFovDiffFromEdges(const CropStruct& crop, int32_t width, int32_t height);
    int32_t VerticalPadFromRows(const CropStruct& crop, int32_t width, int32_t height) const;
    bool RowLeaves(const CropStruct& crop, int32_t width, int32_t y, int side) const;
};
