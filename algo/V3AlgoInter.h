// Kind 2 of the smoothing algorithm: window slots two frames apart, solved on the caller's
// thread; the frames in between get the mean rotation of their neighbours.
#pragma once

#include <vector>

#include "algo/CompressedColumns.h"
#include "algo/NdimArray.h"
#include "algo/V3Algo.h"

class V3AlgoInter : public V3Algo {
  public:
    V3AlgoInter();
    ~V3AlgoInter() override = default;

    void fillOutputToFrame(FrameRing& ring, int32_t frameNum) override EIS_REQUIRES(m_solveRole);

  protected:
    // Runs come every 2 x calStep frames.
    int32_t PhaseStep() const override { return 2 * m_frameProcess.calStep; }

  private:
    // Face factor and warp of `frame`, `back` frames before `cur`, after its rotation is set.
    void WarpFrame(FrameRing& ring, int32_t cur, int32_t back) const;
    // The mean of two window slots' rotations, for the frame between them. It is then moved
    // inside that frame's own margins: the slots' paths keep theirs, the mean of two need not.
    static GyroDataStruct MeanRotation(const GyroDataStruct& a, const GyroDataStruct& c);
    // When the frame between had to leave the mean (`inside` differs from `mean`), the newer
    // slot `newer`, not yet handed out, moves by half as much (inside its own margins) and is
    // warped again.
    void ShareInBetweenMove(frameInfo& newer, const GyroDataStruct& mean,
                            const GyroDataStruct& inside) EIS_REQUIRES(m_solveRole);
    // Runs rewrite frames up to delayNum back, so consecutive output frames may come from two
    // solves. The difference between this run's path for the frame handed out last and what was
    // handed out is faded out linearly over the frames handed out in the next kHandOverRuns run
    // intervals (2 x calStep frames each) instead of showing as a step.
    void SmoothHandOver(FrameRing& ring, int32_t cur, const GyroDataStruct& handedOut)
        EIS_REQUIRES(m_solveRole);
};
