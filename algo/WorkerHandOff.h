// Hand-off of one smoothing run to the stream's pool worker.
#pragma once

#include <cstdint>
#include <new>

#include "algo/EISAlgo.h"
#include "common/base/Log.h"
#include "common/base/RetCode.h"
#include "common/thread/mthread/MThread.h"

// Waits for the run in flight on worker `slot`, records the frame number and `algorithm` in the
// core's record `context` (and the ring when the record has none), copies the record into
// `runCopy`, which the worker reads while the core rewrites its own for later frames, tells the
// ring that the run may write frames `lowestWritten` and later, and boots `task` on that copy.
// Both steps are timed under the names of the per-frame driver.
void HandRunToWorker(MThreadPool* pool, int32_t slot, EISAlgo* algorithm, FrameRing* ring,
                     int32_t frameNum, int64_t lowestWritten, AlgoRunContext& context,
                     AlgoRunContext& runCopy, MThreadTask task);

// The body of a worker task: runs `run`, and when it throws (the heap is out, say) writes
// "[WorkerTask] <step> failed, ret[...]" (RC_OutOfMemory for an exhausted heap, else RC_Error)
// and calls `drop`, which makes what the run left a failed solve. Nothing leaves the task.
template <typename Run, typename Drop>
void RunCaught(const char* step, Run&& run, Drop&& drop) {
    RetCode code = RC_Success;
    try {
        run();
        return;
    } catch (const std::bad_alloc&) {
        code = RC_OutOfMemory;
    } catch (...) {
        code = RC_Error;
    }
    EIS_LOGE_IN("WorkerTask", "%s failed, ret[%s]", step, RetCodeToString(code));
    drop();
}
