// Write-back of the gyro-path algorithm: the solved rotation into each output frame, then its
// face factor, warp, centre matrix and panning flags.
#include <algorithm>

#include "algo/OutputFrames.h"
#include "algo/V3Algo.h"

void V3Algo::WarpWrittenFrame(frameInfo& frame) const {
    if (m_defersWarps) {
        frame.DeferFrameWarp();
    } else {
        frame.CalculateFrameWarp();
    }
}

int32_t V3Algo::GetPhase(int32_t frameNum) const {
    const int32_t step = PhaseStep();
    const int32_t r = (frameNum - m_delayNum) + step;
    if (r < 0) {
        return 1;
    }
    return r % (step > 0 ? step : 1);
}

void V3Algo::fillOutputToFrame(FrameRing& ring, int32_t cur) {
    if (!HoldsRing(ring)) {
        return;
    }
    // Record count-1-j is the frame j frames back; j = 0, the current frame, takes the last.
    const int32_t count = static_cast<int32_t>(m_outputPath.size());
    for (int32_t j = count - 1; j >= 0; --j) {
        ring.Back(cur, j).AcceptSmoothedRotation(m_outputPath[count - 1 - j]);
    }
    // The newest frame this run leaves as it is: the caller hands it out before the next
    // run's write-back, and this run's path takes over from it. On the worker this runs under
    // m_lock; the caller meanwhile only reads frames up to that one (read alongside, never
    // written here), and the frames moved below are handed out after the next boot's wait.
    const int32_t lastOut = m_delayNum - PhaseStep() + 1;
    if (m_runCount >= 2 && lastOut >= 1 && count <= lastOut && cur - lastOut >= 0) {
        LimitHandedOutSteps(ring, cur, lastOut, ring.Back(cur, lastOut).m_smoothedCenter);
    }
    for (int32_t j = count - 1; j >= 0; --j) {
        frameInfo& frame = ring.Back(cur, j);
        const GyroDataStruct older = ring.At(NeighbourFrame(cur - 3, j)).m_smoothedCenter;
        frame.UpdateFaceFactor(older, FaceCountOf(ring.At(NeighbourFrame(cur - 1, j))));
        WarpWrittenFrame(frame);
        frame.CalCenterStabMatrix(ring.Back(cur, j + 1).m_gyroGrid);
        frame.PanningJudge(older);
        m_panRotX = frame.m_isPannningRotX != 0;
        m_panRotY = frame.m_isPannningRotY != 0;
    }
    SettleFinalWarps(ring, cur, LowestWritten(cur));
}

void V3Algo::SettleFinalWarps(FrameRing& ring, int32_t cur, int64_t oldestWritten) const {
    const int64_t nextRun = static_cast<int64_t>(cur) + std::max(PhaseStep(), 1);
    const int64_t nextOldest = oldestWritten + (nextRun - cur);
    ring.SettleWarps(oldestWritten, std::min(nextOldest, static_cast<int64_t>(cur) + 1));
}
