// Kind 2 of the smoothing algorithm: window slots two frames apart, solved on the caller's
// thread; the frames in between get the mean rotation of their neighbours.
#pragma once

#include "algo/V3Algo.h"

class V3AlgoInter : public V3Algo {
  public:
    V3AlgoInter();
    ~V3AlgoInter() override = default;

    void fillOutputToFrame(FrameRing& ring, int32_t frameNum) override;

  protected:
    // Runs come every 2 x calStep frames.
    int32_t PhaseStep() const override { return 2 * m_frameProcess.calStep; }

  private:
    // Face factor and warp of `frame`, `back` frames before `cur`, after its rotation is set.
    static void WarpFrame(FrameRing& ring, int32_t cur, int32_t back);
    // The mean of two window slots' rotations for the frame between them, its correction scaled
    // down where it would take the frame's crop corners past its own margins (the slots' paths
    // keep theirs, the mean of two need not).
    GyroDataStruct InBetweenRotation(const frameInfo& frame, const GyroDataStruct& a,
                                     const GyroDataStruct& c);

    V3DATA m_between;  // one-slot window of the in-between frame
};
