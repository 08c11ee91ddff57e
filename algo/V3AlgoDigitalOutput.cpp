// Write-back of the feature-based algorithm: the reduce factor of the frames about to leave the
// output range, then the smoothed translation into each output frame, its row offsets and its
// warp grid.
#include <algorithm>

#include "algo/OutputFrames.h"
#include "algo/V3AlgoDigital.h"
#include "common/base/Log.h"
#include "common/bounded/SaturatingCast.h"
#include "geometry/FeatureInfo.h"

namespace {

// Share of the feature correction removed per reduce step (1/15, single precision).
constexpr float kReduceStep = 0.06666667f;

bool PansOrIsUnderExposed(const frameInfo& frame) {
    if (frame.m_isPannningRotX != 0 || frame.m_isPannningRotY != 0) {
        return true;
    }
    return frame.m_frameStruct.exposure_us < frame.m_featureInfo->expoThreshDisReduce;
}

float FirstRowGyroStd(const frameInfo& frame) {
    return frame.m_gyroGrid.empty() ? 0.0f : frame.m_gyroGrid.front().gyroStd;
}

// The frame's centre time truncated to whole microseconds; 0 without a grid.
int64_t CenterTimeOf(const frameInfo& frame) {
    return frame.m_gridInfo ? eis::SaturatingTrunc<int64_t>(frame.m_gridInfo->centerTime) : 0;
}

// The neighbour's measured feature path; `fallback` when it has no feature state.
Point2d FeaturePathOf(const frameInfo& neighbour, Point2d fallback) {
    if (!neighbour.m_featureInfo) {
        return fallback;
    }
    return {neighbour.m_featureInfo->featPathX, neighbour.m_featureInfo->featPathY};
}

}  // namespace

void V3AlgoDigital::DigReduceSmooth(FrameRing& ring, int32_t frameNum) {
    if (!HoldsRing(ring)) {
        return;
    }
    const int32_t step = m_frameProcess.calStep;
    const int32_t lookAhead = m_frameProcess.lookAheadNum;
    for (const int32_t back : {lookAhead - step + 1, lookAhead - step, lookAhead - step - 1}) {
        if (back < 0) {
            // A frame after the current one: the core may be filling its entry right now.
            continue;
        }
        frameInfo& frame = ring.Back(frameNum, back);
        if (!frame.m_featureInfo) {
            continue;
        }
        const bool digFlag = PansOrIsUnderExposed(frame);
        m_reduceCount = std::clamp(m_reduceCount + (digFlag ? 1 : -1), 0, kMaxReduceCount);
        FeatureInfo& feature = *frame.m_featureInfo;
        feature.digReduceFactor = static_cast<float>(kMaxReduceCount - m_reduceCount) * kReduceStep;
        EIS_LOGD_IF(g_switch.log.frameInfo,
                    "DigReduceSmooth: frameID %d, curIndex %d, digFlag %d, "
                    "[panningX,panningY,expo,gyroStd] [%d,%d,%d,%.4f], %d, %.2f, "
                    "expoThreshDisReduce %d",
                    frame.m_frameStruct.frameId, frameNum, digFlag ? 1 : 0, frame.m_isPannningRotX,
                    frame.m_isPannningRotY, frame.m_frameStruct.exposure_us, FirstRowGyroStd(frame),
                    m_reduceCount, feature.digReduceFactor, feature.expoThreshDisReduce);
    }
}

void V3AlgoDigital::WriteBackFeaturePath(FrameRing& ring, int32_t frameNum) {
    DigReduceSmooth(ring, frameNum);
    if (!HoldsRing(ring)) {
        return;
    }
    // Pair count-1-c is the frame c frames back; c = 0, the current frame, takes the last.
    const int32_t count = static_cast<int32_t>(m_digOutput.size());
    for (int32_t c = count - 1; c >= 0; --c) {
        frameInfo& frame = ring.Back(frameNum, c);
        if (!frame.m_featureInfo || !frame.m_cropInfo) {
            continue;
        }
        const frameInfo& older = ring.Back(frameNum, c + 1);
        const frameInfo& newer = c == 0 ? frame : ring.Back(frameNum, c - 1);
        FeatureInfo& feature = *frame.m_featureInfo;
        feature.digPathX = m_digOutput[static_cast<size_t>(count - 1 - c)].x;
        feature.digPathY = m_digOutput[static_cast<size_t>(count - 1 - c)].y;
        const Point2d own{feature.featPathX, feature.featPathY};
        const Point2d olderPath = FeaturePathOf(older, own);
        const Point2d newerPath = FeaturePathOf(newer, own);
        frame.CalRowOffsets(CenterTimeOf(older), CenterTimeOf(newer), olderPath.x, olderPath.y,
                            newerPath.x, newerPath.y);
        frame.CalculateWarpGrid(frame.m_rowRotations, frame.m_warpResult, frame.disFlag != 0,
                                frame.ersFlag != 0, frame.m_cropInfo->pixelFactorX,
                                frame.m_cropInfo->pixelFactorY);
    }
}
