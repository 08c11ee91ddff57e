#include "algo/V3AlgoInter.h"

#include "common/base/FallibleNew.h"

#include "algo/OutputFrames.h"

namespace {

std::shared_ptr<V3DATA> MakeInterData() {
    V3DataInter* data = eis::NewOrNull<V3DataInter>();
    return data == nullptr ? nullptr : std::shared_ptr<V3DATA>(data);
}

}  // namespace

// Its members are made once, of the interleaved kind; the constraint builder comes with the
// start, as for every kind.
V3AlgoInter::V3AlgoInter() : V3Algo(MakeInterData(), V3DataInter::kMaxInterSlots) {}

void V3AlgoInter::WarpFrame(FrameRing& ring, int32_t cur, int32_t back) {
    frameInfo& frame = ring[RingEntryBack(cur, back)];
    const GyroDataStruct older = ring[NeighbourEntry(cur - 6, back)].m_smoothedCenter;
    frame.UpdateFaceFactor(older, FaceCountOf(ring[NeighbourEntry(cur - 2, back)]));
    frame.CalculateFrameWarp();
}

void V3AlgoInter::fillOutputToFrame(FrameRing& ring, int32_t cur) {
    if (!HoldsRing(ring)) {
        return;
    }
    const int32_t count = static_cast<int32_t>(m_outputPath.size());
    for (int32_t j = count - 1; j >= 0; --j) {
        // Frame A, a window slot, 2j frames back.
        const int32_t backA = 2 * j;
        frameInfo& a = ring[RingEntryBack(cur, backA)];
        a.AcceptSmoothedRotation(m_outputPath[count - 1 - j]);
        WarpFrame(ring, cur, backA);
        // Frame B in between takes the mean of A and C (2j+2 back, set by the previous pass
        // or an earlier run).
        const GyroDataStruct& rotA = a.m_smoothedCenter;
        const GyroDataStruct& rotC = ring[RingEntryBack(cur, backA + 2)].m_smoothedCenter;
        GyroDataStruct mean;
        mean.x = 0.5 * (rotA.x + rotC.x);
        mean.y = 0.5 * (rotA.y + rotC.y);
        mean.z = 0.5 * (rotA.z + rotC.z);
        ring[RingEntryBack(cur, backA + 1)].AcceptSmoothedRotation(mean);
        WarpFrame(ring, cur, backA + 1);
    }
}
