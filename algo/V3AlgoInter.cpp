#include "algo/V3AlgoInter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/base/FallibleNew.h"

#include "algo/MarginClamp.h"
#include "algo/OutputFrames.h"

namespace {

// Every run's path for the frame handed out last differs from what was handed out: the newer
// solve saw 2 x calStep more frames. The difference is faded out over this many run intervals
// (2 x calStep frames each), so a run takes only part of it and the rest is left to the runs
// after: the handed-out path follows successive solves like a first-order low-pass instead of
// stepping (measured on the demo clips: the residual at the run rate and at 2-3 Hz drops, most
// at a 10-frame delay, where consecutive solves differ by about 2 px).
constexpr int32_t kHandOverRuns = 3;

// Share of an in-between frame's move back inside its margin that its newer neighbour slot takes
// as well, so the output bends over two frames instead of bumping at one.
constexpr double kInBetweenMoveShare = 0.5;

std::shared_ptr<V3DATA> MakeInterData() {
    V3DataInter* data = eis::NewOrNull<V3DataInter>();
    return data == nullptr ? nullptr : std::shared_ptr<V3DATA>(data);
}

}  // namespace

// Its members are made once, of the interleaved kind; the constraint builder comes with the
// start, as for every kind.
V3AlgoInter::V3AlgoInter() : V3Algo(MakeInterData(), V3DataInter::kMaxInterSlots) {}

void V3AlgoInter::WarpFrame(FrameRing& ring, int32_t cur, int32_t back) const {
    frameInfo& frame = ring.Back(cur, back);
    const GyroDataStruct older = ring.At(NeighbourFrame(cur - 6, back)).m_smoothedCenter;
    frame.UpdateFaceFactor(older, FaceCountOf(ring.At(NeighbourFrame(cur - 2, back))));
    WarpWrittenFrame(frame);
}

GyroDataStruct V3AlgoInter::MeanRotation(const GyroDataStruct& a, const GyroDataStruct& c) {
    GyroDataStruct mean;
    mean.x = 0.5 * (a.x + c.x);
    mean.y = 0.5 * (a.y + c.y);
    mean.z = 0.5 * (a.z + c.z);
    return mean;
}

void V3AlgoInter::ShareInBetweenMove(frameInfo& newer, const GyroDataStruct& mean,
                                     const GyroDataStruct& inside) {
    if (inside.x == mean.x && inside.y == mean.y && inside.z == mean.z) {
        return;  // the frame between kept the mean
    }
    GyroDataStruct moved = newer.m_smoothedCenter;
    moved.x += kInBetweenMoveShare * (inside.x - mean.x);
    moved.y += kInBetweenMoveShare * (inside.y - mean.y);
    moved.z += kInBetweenMoveShare * (inside.z - mean.z);
    newer.AcceptSmoothedRotation(InsideMargin(newer, moved));
    WarpWrittenFrame(newer);
}

void V3AlgoInter::fillOutputToFrame(FrameRing& ring, int32_t cur) {
    if (!HoldsRing(ring)) {
        return;
    }
    const int32_t count = static_cast<int32_t>(m_outputPath.size());
    // The newest frame handed out before this run, as it was handed out: a frame of this stream
    // that the previous run wrote.
    const int32_t lastOut = m_delayNum + 1;
    const bool handsOver = m_delayNum >= 0 && m_runCount >= 2 && cur - lastOut >= 0 &&
                           lastOut < PhaseStep() + 2 * count;
    const GyroDataStruct handedOut =
        handsOver ? ring.Back(cur, lastOut).m_smoothedCenter : GyroDataStruct{};
    for (int32_t j = count - 1; j >= 0; --j) {
        // Frame A, a window slot, 2j frames back.
        const int32_t backA = 2 * j;
        frameInfo& a = ring.Back(cur, backA);
        a.AcceptSmoothedRotation(m_outputPath[count - 1 - j]);
        WarpFrame(ring, cur, backA);
        // Frame B in between takes the mean of A and C (2j+2 back, set by the previous pass
        // or an earlier run).
        frameInfo& b = ring.Back(cur, backA + 1);
        const GyroDataStruct mean =
            MeanRotation(a.m_smoothedCenter, ring.Back(cur, backA + 2).m_smoothedCenter);
        b.AcceptSmoothedRotation(InsideMargin(b, mean));
        WarpFrame(ring, cur, backA + 1);
        if (backA <= m_delayNum) {
            ShareInBetweenMove(a, mean, b.m_smoothedCenter);
        }
    }
    if (handsOver) {
        SmoothHandOver(ring, cur, handedOut);
        LimitHandedOutSteps(ring, cur, lastOut, handedOut);
    }
    // The run wrote 2 x count frames back, the frame before its oldest slot included.
    if (count > 0) {
        SettleFinalWarps(ring, cur, static_cast<int64_t>(cur) - (2 * count - 1));
    }
}

void V3AlgoInter::SmoothHandOver(FrameRing& ring, int32_t cur, const GyroDataStruct& handedOut) {
    const int32_t lastOut = m_delayNum + 1;
    frameInfo& last = ring.Back(cur, lastOut);
    const GyroDataStruct solved = last.m_smoothedCenter;
    const double step[3] = {solved.x - handedOut.x, solved.y - handedOut.y, solved.z - handedOut.z};
    if (step[0] == 0.0 && step[1] == 0.0 && step[2] == 0.0) {
        return;  // the two solves join: nothing to smooth
    }
    // The frames handed out until the next run start from the handed-out frame and head for this
    // run's path, which they would reach kHandOverRuns run intervals later; the next run starts
    // again from the frame handed out last. The frame handed out keeps its value, the frames the
    // next run rewrites before they are handed out keep this run's path.
    last.AcceptSmoothedRotation(handedOut);
    const int32_t runStep = std::max(PhaseStep(), 1);
    const int32_t span = kHandOverRuns * runStep;
    for (int32_t k = 1; k <= runStep && lastOut - k >= 0; ++k) {
        frameInfo& frame = ring.Back(cur, lastOut - k);
        const double share = static_cast<double>(span - k) / span;
        GyroDataStruct eased = frame.m_smoothedCenter;
        eased.x -= share * step[0];
        eased.y -= share * step[1];
        eased.z -= share * step[2];
        frame.AcceptSmoothedRotation(InsideMargin(frame, eased));
        WarpWrittenFrame(frame);
    }
}
