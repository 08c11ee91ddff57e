/*
 * Turns the matched points of a frame into one displacement step of the feature path and splits
 * the margin between that path and the rest. Fetching comes first, because it supplies the shares
 * that the margin split uses and the thresholds that the filter uses. The filter reads the warped
 * lists, which have to be filled from the fetched points before it runs. What it leaves in
 * m_featureDiff is averaged into the path, and the margin update builds on the shares set by the
 * split.
 */
#include "geometry/FeatureInfo.h"

#include <algorithm>
#include <cmath>

#include "common/base/Log.h"
#include "data/FeatureDataInfo.h"
#include "data/SampleSource.h"
#include "data/TimeUnit.h"

FeatureInfo::~FeatureInfo() = default;

namespace {

constexpr uint32_t kFeatureLookupKey = 0;

// Single-precision means of both axes; the list must not be empty.
Point2f MeanOf(const std::vector<Point2f>& list) {
    float sumX = 0.0f;
    float sumY = 0.0f;
    for (const Point2f& d : list) {
        sumX += d.x;
        sumY += d.y;
    }
    const float count = static_cast<float>(list.size());
    return {sumX / count, sumY / count};
}

// Population deviations about `mean`, single precision; the list must not be empty.
Point2f DeviationOf(const std::vector<Point2f>& list, const Point2f& mean) {
    float sumX = 0.0f;
    float sumY = 0.0f;
    for (const Point2f& d : list) {
        const float ex = d.x - mean.x;
        const float ey = d.y - mean.y;
        sumX += ex * ex;
        sumY += ey * ey;
    }
    const float count = static_cast<float>(list.size());
    return {std::sqrt(sumX / count), std::sqrt(sumY / count)};
}

template <typename Drop>
void RemovePairs(std::vector<Point2f>& list, Drop&& drop) {
    list.erase(std::remove_if(list.begin(), list.end(), drop), list.end());
}

// min over the corners of (pad + sign * displacement) + share, truncated toward zero.
int32_t CornerMargin(const std::vector<Point2f>& corners, int32_t pad, int32_t share, float sign,
                     bool vertical) {
    float least = 0.0f;
    for (size_t k = 0; k < corners.size(); ++k) {
        const float d = vertical ? corners[k].y : corners[k].x;
        const float room = static_cast<float>(pad) + sign * d;
        // The first corner seeds the minimum; starting from 0 would hide any positive room.
        least = k == 0 ? room : std::min(least, room);
    }
    // With pad 20, share 10, sign -1 and displacements 5 and -3, the rooms are 15 and 23, so the
    // result is 25.
    return TruncToInt32(least + static_cast<float>(share));
}

}  // namespace

int FeatureInfo::FetchFeatureData(const SampleSource& source, int64_t frameTime,
                                  const CropStruct& crop) {
    if (disFlag == 0) {
        return 0;
    }
    // Both lists are refilled by appending, so points of an earlier fetch have to go first, also
    // when no sample is found.
    m_prePoints.clear();
    m_curPoints.clear();
    FeatureDataInfo query;
    query.timeStamp = frameTime;
    // Without a stored sample the query comes back with its empty point list.
    source.FetchData(kFeatureLookupKey, query);
    for (const FeaturePointRecord& pair : query.featurePoints) {
        m_curPoints.push_back({pair.curX, pair.curY, pair.curW});
        m_prePoints.push_back({pair.preX, pair.preY, pair.preW});
    }
    featureMarginX = crop.Weight5DPadFreeX;
    featureMarginY = crop.Weight5DPadFreeY;
    posDiffAbsThresh = crop.posDiffAbsThresh;
    posDiffStdFactorThresh = crop.posDiffStdFactorThresh;
    posDiffStdThresh = crop.posDiffStdThresh;
    posNumClearThresh = crop.posNumClearThresh;
    expoThreshDisReduce = crop.expoThreshDisReduce;
    return 0;
}

int FeatureInfo::featureDataFilter() {
    m_featureDiff.clear();
    if (m_preWarped.empty()) {
        EIS_LOGD_IF(g_switch.log.frameInfo, "Keep 0 matches keyPairs");
        return 0;
    }
    // Pairs are matched by index, so surplus points of the longer list are ignored.
    const size_t pairs = std::min(m_preWarped.size(), m_curWarped.size());
    for (size_t j = 0; j < pairs; ++j) {
        m_featureDiff.push_back({static_cast<float>(m_curWarped[j].x - m_preWarped[j].x),
                                 static_cast<float>(m_curWarped[j].y - m_preWarped[j].y)});
    }
    const size_t original = m_featureDiff.size();
    const float limit = posDiffAbsThresh;
    RemovePairs(m_featureDiff, [limit](const Point2f& d) {
        return std::fabs(d.x) > limit || std::fabs(d.y) > limit;
    });
    const size_t afterAbsolute = m_featureDiff.size();
    FilterByDiffStd(m_featureDiff);
    const size_t afterDeviation = m_featureDiff.size();
    // The signed comparison keeps a negative threshold from turning into a huge unsigned one. With
    // a threshold of 10, nine survivors are all dropped and ten are kept.
    if (static_cast<int64_t>(afterDeviation) < static_cast<int64_t>(posNumClearThresh)) {
        m_featureDiff.clear();
    }
    EIS_LOGD_IF(g_switch.log.frameInfo,
                "Keep %lu/%lu/%lu/%lu matches org/1st/2nd/last filtering, Thresh "
                "abs/std/stdFactor/clearNum %.1f/%.2f/%.2f/%d\n",
                static_cast<unsigned long>(original), static_cast<unsigned long>(afterAbsolute),
                static_cast<unsigned long>(afterDeviation),
                static_cast<unsigned long>(m_featureDiff.size()), posDiffAbsThresh,
                posDiffStdThresh, posDiffStdFactorThresh, posNumClearThresh);
    return 0;
}

int FeatureInfo::FilterByDiffStd(std::vector<Point2f>& list) const {
    if (list.empty()) {
        return 0;
    }
    // Mean and deviation are taken once, before anything is removed, so each pair is judged
    // against the same statistics.
    const Point2f mean = MeanOf(list);
    const Point2f deviation = DeviationOf(list, mean);
    // A wide spread on one axis discards both axes, since the pairs then agree on no common
    // displacement.
    if (deviation.x > posDiffStdThresh || deviation.y > posDiffStdThresh) {
        list.clear();
        return 0;
    }
    const float limitX = posDiffStdFactorThresh * deviation.x;
    const float limitY = posDiffStdFactorThresh * deviation.y;
    // With a deviation of 2 and a factor of 1.5, a pair survives on that axis while it lies within
    // 3 of the mean.
    RemovePairs(list, [&](const Point2f& d) {
        return std::fabs(d.x - mean.x) > limitX || std::fabs(d.y - mean.y) > limitY;
    });
    return 0;
}

int FeatureInfo::AccumulateFeaturePath(double prevX, double prevY) {
    // Starting from the previous path makes a frame without surviving pairs stand still, with both
    // differences 0.
    featPathX = prevX;
    featPathY = prevY;
    if (!m_featureDiff.empty()) {
        const Point2f mean = MeanOf(m_featureDiff);
        featPathX = prevX + static_cast<double>(mean.x);
        featPathY = prevY + static_cast<double>(mean.y);
    }
    featDiffX = featPathX - prevX;
    featDiffY = featPathY - prevY;
    return 0;
}

// The parameters padW and padH hide the inherited members of the same name, so the margins here
// follow the caller's values.
int FeatureInfo::UpdateFeatureMargin(const std::vector<Point2f>& corners, int32_t padW,
                                     int32_t padH) {
    if (disFlag == 1) {
        lowMarginY = highMarginY = featurePadH;
        lowMarginX = highMarginX = featurePadW;
    } else if (disFlag == 2 && !corners.empty()) {
        // A displacement uses up room on one side and adds it on the other, hence the opposite
        // signs for low and high. With padH 20, featurePadH 10 and all corners at y = 5, the low
        // margin is 25 and the high one 35.
        lowMarginY = CornerMargin(corners, padH, featurePadH, -1.0f, true);
        lowMarginX = CornerMargin(corners, padW, featurePadW, -1.0f, false);
        highMarginY = CornerMargin(corners, padH, featurePadH, 1.0f, true);
        highMarginX = CornerMargin(corners, padW, featurePadW, 1.0f, false);
    }
    return 0;
}

int FeatureInfo::AdjustPadFree() {
    if (disFlag == 0) {
        featurePadH = 0;
        featurePadW = 0;
        return 0;
    }
    // Both parts are computed from the margin as it was on entry. Truncation can lose a pixel: a
    // margin of 101 with share 0.3 splits into 30 and 70. Each further call would split the
    // already reduced margin again.
    const float oldH = static_cast<float>(padH);
    const float oldW = static_cast<float>(padW);
    featurePadH = TruncToInt32(featureMarginY * oldH);
    featurePadW = TruncToInt32(featureMarginX * oldW);
    padH = TruncToInt32((1.0f - featureMarginY) * oldH);
    padW = TruncToInt32((1.0f - featureMarginX) * oldW);
    return 0;
}
