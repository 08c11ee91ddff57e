/*
 * Starts one smoothing run on a pool worker. The wait comes first because an earlier run on that
 * slot may still be reading runCopy.
 */
#include "algo/WorkerHandOff.h"

#include "common/base/TimedBlock.h"

void HandRunToWorker(MThreadPool* pool, int32_t slot, EISAlgo* algorithm, FrameRing* ring,
                     int32_t frameNum, int64_t lowestWritten, AlgoRunContext& context,
                     AlgoRunContext& runCopy, MThreadTask task) {
    {
        TimedBlock timer("AlgoRun", __LINE__, "waitForSubThread");
        MThreadWait(pool, slot);
    }
    context.frameNum = frameNum;
    context.algorithm = algorithm;
    // A ring already in the record wins over the argument.
    if (context.ring == nullptr) {
        context.ring = ring;
    }
    runCopy = context;
    // Registered before the boot, so the ring knows the run's write range before the worker
    // starts.
    runCopy.ring->BeginRun(lowestWritten, [pool, slot] { MThreadWait(pool, slot); });
    TimedBlock timer("AlgoRun", __LINE__, "MThreadBoot");
    MThreadBoot(pool, slot, task, &runCopy);
}
