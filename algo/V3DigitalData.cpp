/*
 * Fills the per-slot rows of feature path and margins that the digital smoothing reads. InitWindow
 * sizes the rows and has to run first, since prepareAgloV3Data takes the window length from it.
 * That method then walks the ring from the oldest slot to the newest, measures the recent frames
 * against their older neighbour, refreshes their margins, and copies each frame's feature state
 * into the rows through SampleSlot.
 */
#include "algo/V3DigitalData.h"

#include <vector>

#include "common/base/TimedBlock.h"
#include "geometry/FeatureInfo.h"
#include "geometry/Matrix3.h"

void V3DigitalData::InitWindow(int32_t delayNum, int32_t n) {
    m_delayNum = delayNum;
    // A negative count is kept as 0, so the slot loop of prepareAgloV3Data starts at -1 and does
    // nothing.
    m_windowNum = n > 0 ? n : 0;
    for (int32_t axis = 0; axis < kDigitalAxes; ++axis) {
        m_featPath[axis].resizeFast({1, m_windowNum});
        m_lowMargin[axis].resizeFast({1, m_windowNum});
        m_highMargin[axis].resizeFast({1, m_windowNum});
    }
}

void V3DigitalData::prepareAgloV3Data(FrameRing& ring, int32_t horizonNum, int64_t cur) {
    if (ring.size() < static_cast<size_t>(kFrameRingSize) || cur < 0) {
        return;
    }
    // With 30 slots and horizonNum 10 the boundary is 19: slots 29 to 20 are only sampled, slot 19
    // is measured through a rebuilt warp, and slots 18 to 0 through the warp their older neighbour
    // holds.
    const int32_t boundary = m_windowNum - 1 - horizonNum;
    for (int32_t i = m_windowNum - 1; i >= 0; --i) {
        frameInfo& a = ring.Back(cur, i);
        frameInfo& b = ring.Back(cur, i + 1);
        if (i == boundary) {
            MeasureAgainstRebuiltWarp(a, b);
        } else if (i < boundary) {
            MeasureAgainstCurrentWarp(a, b);
        }
        if (i <= boundary) {
            // Older slots keep the margins their last measurement derived: the core may be
            // completing the output warp and corner list of one of them right now.
            a.UpdateWarpMargin();
        }
        // Sampling comes after the measurement and margin update of the same frame, so the row
        // gets this run's values. In a window of 30, slot 29 lands at index 0 and slot 0 at index
        // 29.
        SampleSlot(a, m_windowNum - 1 - i);
    }
}

void V3DigitalData::MeasureAgainstRebuiltWarp(frameInfo& a, frameInfo& b) {
    b.FillSmoothedRows();
    std::vector<Matrix3> rows;
    b.BuildRowRotations(rows, b.m_stabMatrixNoErs, 0);
    // The rebuilt grid goes into a local result that is passed on directly, so the measurement
    // does not read the warp stored in b.
    WarpResult rebuilt;
    b.CalculateWarpGrid(rows, rebuilt, false, false, 1.0f, 1.0f);
    TimedBlock timer("prepareAgloV3Data", __LINE__, "FetchFeaturePoint");
    a.FetchFeaturePoint(b, rebuilt);
}

void V3DigitalData::MeasureAgainstCurrentWarp(frameInfo& a, const frameInfo& b) {
    const WarpResult& warp = b.ersFlag != 0 ? b.m_warpResultNoErs : b.m_warpResult;
    TimedBlock timer("prepareAgloV3Data", __LINE__, "FetchFeaturePoint");
    a.FetchFeaturePoint(b, warp);
}

void V3DigitalData::SampleSlot(const frameInfo& a, int32_t k) {
    if (m_featPath[kDigitalX].isEmpty() || !a.m_featureInfo) {
        return;  // the row keeps the zeros of InitWindow
    }
    const FeatureInfo& feature = *a.m_featureInfo;
    m_featPath[kDigitalX](0, k) = feature.featPathX;
    m_featPath[kDigitalY](0, k) = feature.featPathY;
    m_lowMargin[kDigitalX](0, k) = feature.lowMarginX;
    m_lowMargin[kDigitalY](0, k) = feature.lowMarginY;
    m_highMargin[kDigitalX](0, k) = feature.highMarginX;
    m_highMargin[kDigitalY](0, k) = feature.highMarginY;
}
