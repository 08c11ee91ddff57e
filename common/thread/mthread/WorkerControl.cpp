#include "common/thread/mthread/WorkerControl.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

#include "common/thread/mthread/MThreadLog.h"

namespace eis::mthread::internal {

void SemTake(sem_t* semaphore) {
    while (sem_wait(semaphore) != 0 && errno == EINTR) {
    }
}

namespace {

// Pins the worker to its mask's share of the CPUs allowed when the pool was made; with none of
// them allowed its affinity stays, with one line unless the creation already reported that mask.
void PinWorker(const MThreadWorker& worker, int32_t index, int32_t bindCoreFlag) {
    const BindOutcome outcome =
        BindCoreWithin(bindCoreFlag, worker.allowedCpusKnown ? &worker.allowedCpus : nullptr);
    const uint32_t mask = MThreadCoreMask(bindCoreFlag);
    if (outcome == BindOutcome::kOutsideAllowed && mask != worker.reportedMask) {
        MTHD_LOGW_IN("ThreadProc",
                     "Fail to Set CPU Affinity for Thead %d! Cores 0x%02X are outside the allowed "
                     "CPUs, affinity left as it is\n",
                     index, mask);
    } else if (outcome == BindOutcome::kRefused) {
        MTHD_LOGW_IN("ThreadProc", "Fail to Set CPU Affinity for Thead %d!\n", index);
    }
}

// Nothing a task throws may leave the worker's thread (that would end the process): the task
// ends there, with one line, and the worker goes on serving boots.
void RunTask(const MThreadWorker& worker, int32_t index) {
    try {
        worker.taskFunc(worker.taskArg, index);
    } catch (...) {
        MTHD_LOGW_IN("ThreadProc", "Task of Thread %d ended with an exception!", index);
    }
}

}  // namespace

void* ThreadProc(void* arg) {
    auto* worker = static_cast<MThreadWorker*>(arg);
    const int32_t index = worker->index;
    const int32_t bindCoreFlag = worker->bindCoreFlag.load(std::memory_order_relaxed);
    PinWorker(*worker, index, bindCoreFlag);
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), worker->niceValue) != 0) {
        MTHD_LOGW("Set Priority for Thread %d failed, priority %d!\n", index, worker->niceValue);
    }
    for (;;) {
        SemTake(&worker->start_sem);
        if (worker->exitFlag != 0) {
            break;
        }
        if (worker->taskFunc != nullptr) {
            RunTask(*worker, index);
        }
        sem_post(&worker->end_sem);
    }
    return nullptr;
}

void StopWorker(MThreadWorker* worker) {
    SemTake(&worker->end_sem);
    // Must precede the post, because the worker reads the flag as soon as it wakes.
    worker->exitFlag = 1;
    sem_post(&worker->start_sem);
    pthread_join(worker->thread, nullptr);
    // Only after the join is the worker certain to be done with both semaphores.
    sem_destroy(&worker->start_sem);
    sem_destroy(&worker->end_sem);
}

bool PoolHasWorkers(const MThreadPool* pool, const char* function) {
    if (pool == nullptr) {
        MTHD_LOGW_IN(function, "NULL Pointer of Thread Pool.");
        return false;
    }
    if (pool->workers == nullptr || pool->threadNum < 1) {
        MTHD_LOGW_IN(function, "NULL Pointer / Threads (%d) of Thread Pool.", pool->threadNum);
        return false;
    }
    return true;
}

}  // namespace eis::mthread::internal
