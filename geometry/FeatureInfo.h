// The feature side of a frame: its matched point pairs, their residual displacement once both
// images are stabilised, the filtered mean of that displacement accumulated into a feature path,
// and the margins within which the digital path may move the image. Takes part in the margin
// chain: the feature path keeps its share of the pad-free margin.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/CropStruct.h"
#include "geometry/PadFree.h"
#include "geometry/Point2.h"
#include "geometry/Point3.h"

class SampleSource;

class FeatureInfo : public PadFree {
  public:
    FeatureInfo() = default;
    ~FeatureInfo() override;

    // When disFlag is set: the pairs stored for `frameTime` (microseconds; none gives empty
    // lists), and the margin shares and filter thresholds of `crop`. Returns 0.
    int FetchFeatureData(const SampleSource& source, int64_t frameTime, const CropStruct& crop);
    // m_featureDiff from the warped lists, through the absolute, deviation and count stages.
    // Returns 0.
    int featureDataFilter();
    // Empties `list` when either axis deviates more than posDiffStdThresh; otherwise drops the
    // pairs further than posDiffStdFactorThresh deviations from the mean. Returns 0.
    int FilterByDiffStd(std::vector<Point2f>& list) const;
    // featPath = previous path + mean displacement (the previous path without pairs). Returns 0.
    int AccumulateFeaturePath(double prevX, double prevY);
    // The digital path's margins from the four corner displacements and the frame's final
    // margin, by disFlag (1 fixed, 2 corner-bound, else unchanged). Returns 0.
    int UpdateFeatureMargin(const std::vector<Point2f>& corners, int32_t padW, int32_t padH);
    // The feature path's share of the margin, taken out of padH and padW while disFlag is set.
    int AdjustPadFree() override;

    int32_t disFlag = 0;          // 0 off, 1 or 2 on
    float featureMarginX = 0.0f;  // share of the horizontal margin kept by the feature path
    float featureMarginY = 0.0f;  // share of the vertical margin
    int32_t featurePadH = 0;      // margin kept by the feature path, pixels
    int32_t featurePadW = 0;
    int32_t lowMarginY = 0;  // allowed shift of the digital path below / above the feature path
    int32_t lowMarginX = 0;
    int32_t highMarginY = 0;
    int32_t highMarginX = 0;
    float digReduceFactor = 0.0f;  // factor of the digital correction
    double featPathX = 0.0;        // measured feature path
    double featPathY = 0.0;
    double digPathX = 0.0;  // smoothed feature path
    double digPathY = 0.0;
    double featDiffX = 0.0;  // featPath minus the previous frame's
    double featDiffY = 0.0;
    std::vector<Point3d> m_prePoints;    // previous-image points of the pairs
    std::vector<Point3d> m_curPoints;    // current-image points
    std::vector<Point3d> m_curWarped;    // m_curPoints mapped back through this frame's warp
    std::vector<Point3d> m_preWarped;    // m_prePoints through the previous frame's warp
    std::vector<Point2f> m_featureDiff;  // displacement per pair, then what the filters keep
    int32_t expoThreshDisReduce = 0;
    float posDiffAbsThresh = 0.0f;  // relative to the image width until scaled to pixels
    float posDiffStdFactorThresh = 0.0f;
    float posDiffStdThresh = 0.0f;  // pixels
    int32_t posNumClearThresh = 0;  // least number of surviving pairs
};
