#include "stream/DelayPlan.h"

#include <algorithm>

#include "common/base/Log.h"
#include "geometry/frame/FrameRing.h"

namespace {

// Fewest frames of history the window holds in front of the output frame.
constexpr int32_t kMinHorizonNum = 5;
// Recording streams pin this many solved values of the previous run.
constexpr int32_t kRecordingHistoryNum = 2;
// The solver keeps 3 values (x, y, z) per window frame in buffers of this many values.
constexpr int32_t kSolverValueLimit = 500;
constexpr int32_t kAxesPerFrame = 3;

}  // namespace

bool IsRecordingStream(int32_t streamType) {
    return streamType == 1 || streamType == 3;
}

AlgoDelayConfig ComputeAlgoDelayConfig(int32_t delayNum, int32_t streamType, int32_t calStepPre,
                                       int32_t calStepRec) {
    const bool recording = IsRecordingStream(streamType);
    int32_t step = recording ? calStepRec : calStepPre;
    // The largest step with 2 step - 1 <= delayNum is (delayNum + 1) / 2 (none below 0), taken
    // directly: the step comes from the tuning file and may be huge. 64-bit, so nothing wraps.
    if (step > 0) {
        const int64_t largestFitting = std::max<int64_t>((int64_t{delayNum} + 1) / 2, 0);
        step = static_cast<int32_t>(std::min<int64_t>(step, largestFitting));
    }
    AlgoDelayConfig plan{};
    plan.delayNum = delayNum;
    plan.calStep = step;
    plan.lookAheadNum = delayNum - step;
    plan.horizonNum = std::max(plan.lookAheadNum, kMinHorizonNum);
    plan.historyNum = recording ? kRecordingHistoryNum : plan.horizonNum;
    plan.windowNum = plan.horizonNum + plan.lookAheadNum + 1;
    return plan;
}

RetCode CheckDelayNum(int32_t delayNum) {
    if (delayNum < 0 || delayNum >= kFrameRingSize) {
        EIS_LOGE("delayNum[%d] outside 0..%d: the output frame would leave the frame ring",
                 delayNum, kFrameRingSize - 1);
        return RC_InvalidArgument;
    }
    return RC_Success;
}

RetCode CheckAlgoDelayConfig(const AlgoDelayConfig& plan) {
    if (static_cast<int64_t>(kAxesPerFrame) * plan.windowNum > kSolverValueLimit) {
        EIS_LOGE("windowNum[%d] of delayNum[%d] above %d: the solver holds %d values",
                 plan.windowNum, plan.delayNum, kSolverValueLimit / kAxesPerFrame,
                 kSolverValueLimit);
        return RC_InvalidArgument;
    }
    return RC_Success;
}
