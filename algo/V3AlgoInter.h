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

    void fillOutputToFrame(FrameRing& ring, int32_t frameNum) override;

  protected:
    // Runs come every 2 x calStep frames.
    int32_t PhaseStep() const override { return 2 * m_frameProcess.calStep; }

  private:
    // Face factor and warp of `frame`, `back` frames before `cur`, after its rotation is set.
    static void WarpFrame(FrameRing& ring, int32_t cur, int32_t back);
    // The frame's own constraint rows and raw path sample (smoothing axes), from a window of
    // that one frame. False when the frame lacks the geometry to build them.
    struct FrameMargin {
        CompressedColumns rows;
        kolm::NdimArray<double> bound;
        std::vector<double> raw;
    };
    bool BuildFrameMargin(const frameInfo& frame, FrameMargin& margin);
    // `rotation` for `frame`, moved back inside the frame's own margins where its correction
    // would take the crop corners past them.
    GyroDataStruct InsideMargin(const frameInfo& frame, const GyroDataStruct& rotation);
    static GyroDataStruct InsideMargin(const FrameMargin& margin, const GyroDataStruct& rotation);
    // Margin use of `rotation` under the frame's rows (MarginUses).
    static double MarginUse(const FrameMargin& margin, const GyroDataStruct& rotation);
    // Where the margin binds, the output may not move much more than the camera. Over the frames
    // handed out until the next run (and the one handed out last, `handedOut`, which stays),
    // every step of which one end uses at least kStepLimitMarginUse of its margin (or was moved
    // by this) is taken back to the camera's own step plus kStepLimitPx (x and y at the image
    // centre), shared by its two ends when both are still to be handed out; each moved frame
    // stays inside its margin, which wins. Frames of steps where the margin does not bind are
    // left bit for bit.
    void LimitHandedOutSteps(FrameRing& ring, int32_t cur, const GyroDataStruct& handedOut);
    struct StepEnds {
        const FrameMargin* older;
        const FrameMargin* newer;
        double focal;  // pixels per radian at the image centre
    };
    // One step between two consecutive frames' rotations brought within the limit (see
    // LimitHandedOutSteps). True when it was beyond it.
    static bool LimitStep(const StepEnds& ends, GyroDataStruct& older, GyroDataStruct& newer,
                          bool olderFixed);
    // The mean of two window slots' rotations, for the frame between them. It is then moved
    // inside that frame's own margins: the slots' paths keep theirs, the mean of two need not.
    static GyroDataStruct MeanRotation(const GyroDataStruct& a, const GyroDataStruct& c);
    // When the frame between had to leave the mean (`inside` differs from `mean`), the newer
    // slot `newer`, not yet handed out, moves by half as much (inside its own margins) and is
    // warped again.
    void ShareInBetweenMove(frameInfo& newer, const GyroDataStruct& mean,
                            const GyroDataStruct& inside);
    // Runs rewrite frames up to delayNum back, so consecutive output frames may come from two
    // solves. The difference between this run's path for the frame handed out last and what was
    // handed out is faded out linearly over the frames handed out in the next kHandOverRuns run
    // intervals (2 x calStep frames each) instead of showing as a step.
    void SmoothHandOver(FrameRing& ring, int32_t cur, const GyroDataStruct& handedOut);

    V3DATA m_between;  // one-slot window of the in-between frame
};
