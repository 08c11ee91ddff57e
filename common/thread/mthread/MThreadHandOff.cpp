// Handing tasks to workers and waiting for them to become idle.
#include "common/thread/mthread/MThread.h"
#include "common/thread/mthread/MThreadLog.h"
#include "common/thread/mthread/WorkerControl.h"

using eis::mthread::internal::SemTake;

void MThreadBoot(MThreadPool* pool, int32_t slot, MThreadTask task, void* arg) {
    MTHD_LOGD("Entering...");
    if (pool == nullptr) {
        // A null task is skipped, as a worker skips it.
        if (task != nullptr) {
            task(arg, slot);
        }
        MTHD_LOGD("Leaving...");
        return;
    }
    MThreadWorker& worker = pool->workers[slot];
    // Blocks while the worker is still busy with an earlier task, so at most one task is pending
    // per worker and the fields below are never overwritten under a running one.
    SemTake(&worker.end_sem);
    worker.taskArg = arg;
    worker.taskFunc = task;
    // Posted last: the semaphore makes the task and argument stored above visible to the worker.
    sem_post(&worker.start_sem);
    MTHD_LOGD("Leaving...");
}

void MThreadWait(MThreadPool* pool, int32_t slot) {
    if (pool == nullptr) {
        return;
    }
    MThreadWorker& worker = pool->workers[slot];
    // Getting the token proves that the task has ended. It is posted back after the fields are
    // cleared, so waiting twice, or on a worker that was never booted, returns at once.
    SemTake(&worker.end_sem);
    worker.taskArg = nullptr;
    worker.taskFunc = nullptr;
    sem_post(&worker.end_sem);
}

void MThreadBootRange(MThreadPool* pool, int32_t first, int32_t count, MThreadTask task,
                      void* arg) {
    // With a null pool each call runs the task to its end before the next, so the range is done on
    // return and waiting has nothing to do.
    for (int32_t k = 0; k < count; ++k) {
        MThreadBoot(pool, first + k, task, arg);
    }
}

void MThreadWaitRange(MThreadPool* pool, int32_t first, int32_t count) {
    if (pool == nullptr) {
        return;
    }
    for (int32_t k = 0; k < count; ++k) {
        MThreadWait(pool, first + k);
    }
}

void MThreadBootAndWaitRange(MThreadPool* pool, int32_t first, int32_t count, MThreadTask task,
                             void* arg) {
    MThreadBootRange(pool, first, count, task, arg);
    MThreadWaitRange(pool, first, count);
}
