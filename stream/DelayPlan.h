// The frame-delay plan of a stream: how many frames between solves, how far the window looks
// ahead and back, and the refusal of plans the frame ring or the solver cannot hold.
#pragma once

#include <cstdint>

#include "algo/FrameProcess.h"
#include "common/base/RetCode.h"

// Stream types 1 and 3 record video and solve every `calStepRec` frames; the others preview and
// solve every `calStepPre` frames.
bool IsRecordingStream(int32_t streamType);

// The plan for an output delay of `delayNum` frames: the largest solve step R not above the
// stream's step with 2R - 1 <= delayNum (0 when none fits), and the window around it.
AlgoDelayConfig ComputeAlgoDelayConfig(int32_t delayNum, int32_t streamType, int32_t calStepPre,
                                       int32_t calStepRec);

// RC_InvalidArgument, with one line naming the value, for a delay outside the ring (0..299).
// Checked before the plan is computed.
RetCode CheckDelayNum(int32_t delayNum);
// RC_InvalidArgument, with one line naming the value, for a window the solver cannot hold
// (3 x windowNum above 500).
RetCode CheckAlgoDelayConfig(const AlgoDelayConfig& plan);
