#include "algo/V3AlgoInter.h"

#include "common/base/FallibleNew.h"

#include "algo/MarginClamp.h"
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

GyroDataStruct V3AlgoInter::InBetweenRotation(const frameInfo& frame, const GyroDataStruct& a,
                                              const GyroDataStruct& c) {
    GyroDataStruct mean;
    mean.x = 0.5 * (a.x + c.x);
    mean.y = 0.5 * (a.y + c.y);
    mean.z = 0.5 * (a.z + c.z);
    if (m_restriction == nullptr || frame.m_gyroGrid.empty() || !frame.m_gridInfo ||
        !frame.m_cropInfo || !frame.m_padFree) {
        return mean;
    }
    // The frame's own constraint rows, from a window of that one frame.
    m_between.InitWindow(m_delayNum, 1);
    m_between.SamplePath(frame, 0);
    m_between.CopyGeometry(frame, 0);
    const GypArryDataTag& slot = m_between.Data();
    CompressedColumns rows;
    kolm::NdimArray<double> bound;
    m_restriction->InequalityCompressed(rows, bound, slot, 1, ConstraintsMatrix{});
    // Smoothing axes: X = -y, Y = -x, Z = -z.
    std::vector<double> x = {-mean.y, -mean.x, -mean.z};
    const std::vector<double> raw = {slot.midRot[kAxisX].data()[0], slot.midRot[kAxisY].data()[0],
                                     slot.midRot[kAxisZ].data()[0]};
    if (ClampIntoMargin(x, raw, WindowInequality{&rows, &bound}, 1) > 0) {
        mean.x = -x[1];
        mean.y = -x[0];
        mean.z = -x[2];
    }
    return mean;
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
        frameInfo& b = ring[RingEntryBack(cur, backA + 1)];
        b.AcceptSmoothedRotation(InBetweenRotation(
            b, a.m_smoothedCenter, ring[RingEntryBack(cur, backA + 2)].m_smoothedCenter));
        WarpFrame(ring, cur, backA + 1);
    }
}
