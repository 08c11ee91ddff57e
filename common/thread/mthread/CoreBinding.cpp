// CPU pinning, thread names and re-recording the bind-core flag of a pool's workers.
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>

#include "common/thread/mthread/MThread.h"
#include "common/thread/mthread/MThreadLog.h"
#include "common/thread/mthread/WorkerControl.h"

namespace {

// Indexed by bind-core flag.
constexpr uint32_t kCoreMasks[] = {0xFF, 0xF0, 0x0F};

bool IsValidFlag(int32_t bindCoreFlag) {
    return bindCoreFlag >= 0 && bindCoreFlag < static_cast<int32_t>(std::size(kCoreMasks));
}

}  // namespace

uint32_t MThreadCoreMask(int32_t bindCoreFlag) {
    return IsValidFlag(bindCoreFlag) ? kCoreMasks[bindCoreFlag] : 0;
}

// Pins only the calling thread. An unknown flag sets errno and returns -1, so callers see it just
// like a failed system call.
int MThreadBindCore(int32_t bindCoreFlag) {
    if (!IsValidFlag(bindCoreFlag)) {
        errno = EINVAL;
        return -1;
    }
    const uint32_t mask = kCoreMasks[bindCoreFlag];
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    for (int core = 0; core < 32; ++core) {
        // Bit n of the mask stands for core n: 0xF0 has bits 4 to 7 set, so cores 4, 5, 6 and 7
        // enter the set.
        if ((mask >> core) & 1U) {
            CPU_SET(core, &cpus);
        }
    }
    return sched_setaffinity(gettid(), sizeof(cpus), &cpus);
}

void MThreadSetName(const pthread_t* thread, const char* name) {
    if (name == nullptr) {
        return;
    }
    pthread_setname_np(thread != nullptr ? *thread : pthread_self(), name);
}

void MThreadChangeBindCoreFlag(MThreadPool* pool, int32_t bindCoreFlag) {
    MTHD_LOGD("Entering...");
    if (!eis::mthread::internal::PoolHasWorkers(pool, __func__)) {
        return;
    }
    for (int32_t slot = 0; slot < pool->threadNum; ++slot) {
        MThreadWorker& worker = pool->workers[slot];
        // Holding the idle token means waiting for the worker's running task, so this must not be
        // called from a task of the same pool: its own token comes back only after the task
        // returns. The token is posted again at once, leaving the worker idle.
        eis::mthread::internal::SemTake(&worker.end_sem);
        worker.bindCoreFlag.store(bindCoreFlag, std::memory_order_relaxed);
        sem_post(&worker.end_sem);
    }
    MTHD_LOGD("Leaving...");
}
