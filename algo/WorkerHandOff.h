// Hand-off of one smoothing run to the stream's pool worker.
#pragma once

#include <cstdint>

#include "algo/EISAlgo.h"
#include "common/thread/mthread/MThread.h"

// Waits for the run in flight on worker `slot`, records the frame number and `algorithm` in the
// core's record `context` (and the ring when the record has none), copies the record into
// `runCopy`, which the worker reads while the core rewrites its own for later frames, and boots
// `task` on that copy. Both steps are timed under the names of the per-frame driver.
void HandRunToWorker(MThreadPool* pool, int32_t slot, EISAlgo* algorithm, FrameRing* ring,
                     int32_t frameNum, AlgoRunContext& context, AlgoRunContext& runCopy,
                     MThreadTask task);
