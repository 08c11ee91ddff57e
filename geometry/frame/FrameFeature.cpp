// The feature side of a frame: displacement against the previous frame, the digital path's
// margins and the per-row translation of the feature path.
#include <cmath>

#include "common/base/Log.h"
#include "common/base/TimedBlock.h"
#include "geometry/FeatureInfo.h"
#include "geometry/WarpFeature.h"
#include "geometry/frame/FrameInfo.h"

namespace {

// Neighbour times closer to the frame's centre time than this give the frame's own path.
constexpr double kTimeGapEpsilon = 1e-5;

// Share of the neighbour's path at a row `lead` (us) away from the centre row, the neighbour
// being `gap` (us) away.
double NeighbourWeight(double lead, double gap) {
    return std::fabs(gap) > kTimeGapEpsilon ? lead / gap : 0.0;
}

}  // namespace

int frameInfo::FetchFeaturePoint(const frameInfo& previous, const WarpResult& previousResult) {
    if (!HasObject(m_featureInfo && m_gridInfo && previous.m_featureInfo && previous.m_gridInfo,
                   "feature or grid object", __func__)) {
        return 1;
    }
    FeatureInfo& feature = *m_featureInfo;
    feature.m_curWarped.clear();
    feature.m_preWarped.clear();
    const WarpResult& ownResult = ersFlag == 1 ? m_warpResultNoErs : m_warpResult;
    {
        EIS_TIMED_BLOCK(timed, "getWarpFeature");
        getWarpFeature(m_gridInfo->gridWnum, m_gridInfo->gridHnum, ownResult, feature.m_curPoints,
                       feature.m_curWarped);
    }
    getWarpFeature(previous.m_gridInfo->gridWnum, previous.m_gridInfo->gridHnum, previousResult,
                   feature.m_prePoints, feature.m_preWarped);
    {
        EIS_TIMED_BLOCK(timed, "featureDataFilter");
        feature.featureDataFilter();
    }
    feature.AccumulateFeaturePath(previous.m_featureInfo->featPathX,
                                  previous.m_featureInfo->featPathY);
    return 0;
}

int frameInfo::UpdateWarpMargin() {
    if (!HasObject(m_featureInfo && m_padFree, "feature or margin object", __func__)) {
        return 1;
    }
    // The corner blend reads the grid and crop of the result, which only the output step
    // writes; the digital path asks before that.
    WarpResult& result = ersFlag == 1 ? m_warpResultNoErs : m_warpResult;
    CopyResultGeometry(result);
    getWarpCorners(result);
    m_featureInfo->UpdateFeatureMargin(m_cornerDiff, m_padFree->padW, m_padFree->padH);
    return 0;
}

int frameInfo::CalRowOffsets(int64_t tPrev, int64_t tNext, double prevX, double prevY, double nextX,
                             double nextY) {
    m_rowOffsets.clear();
    if (!HasObject(m_featureInfo && m_gridInfo, "feature or grid object", __func__)) {
        return 1;
    }
    const int32_t rows = m_gridInfo->gridHnum;
    if (rows < 1) {
        return 0;
    }
    const FeatureInfo& feature = *m_featureInfo;
    const double rowTime = m_gridInfo->rowTime;
    const double center = m_gridInfo->centerTime;
    const double reduce = feature.digReduceFactor;
    m_rowOffsets.reserve(static_cast<size_t>(rows));
    for (int32_t i = 0; i < rows; ++i) {
        // How much earlier than the centre row this row is read.
        const double lead = rowTime * 0.5 * (rows - 1) - i * rowTime;
        double w = 0.0;
        double towardsX = prevX;
        double towardsY = prevY;
        if (lead >= 0.0) {
            w = NeighbourWeight(lead, center - static_cast<double>(tPrev));
        } else {
            w = NeighbourWeight(std::fabs(lead), static_cast<double>(tNext) - center);
            towardsX = nextX;
            towardsY = nextY;
        }
        const double pathX = feature.featPathX * (1.0 - w) + w * towardsX;
        const double pathY = feature.featPathY * (1.0 - w) + w * towardsY;
        m_rowOffsets.push_back(
            {(feature.digPathX - pathX) * reduce, (feature.digPathY - pathY) * reduce});
    }
    return 0;
}
