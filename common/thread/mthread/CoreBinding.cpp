// CPU pinning, thread names and re-recording the bind-core flag of a pool's workers.
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>

#include "common/thread/mthread/MThread.h"
#include "common/thread/mthread/MThreadLog.h"
#include "common/thread/mthread/WorkerControl.h"

namespace {

// Indexed by bind-core flag.
constexpr uint32_t kCoreMasks[] = {0xFF, 0xF0, 0x0F};
// Longest thread name the platform keeps, without the terminating zero.
constexpr size_t kMaxThreadNameChars = 15;

// Guards each index into kCoreMasks; the signed comparison also turns away negative flags.
bool IsValidFlag(int32_t bindCoreFlag) {
    return bindCoreFlag >= 0 && bindCoreFlag < static_cast<int32_t>(std::size(kCoreMasks));
}

}  // namespace

uint32_t MThreadCoreMask(int32_t bindCoreFlag) {
    return IsValidFlag(bindCoreFlag) ? kCoreMasks[bindCoreFlag] : 0;
}

namespace eis::mthread::internal {

// Pins the calling thread to the cores that are both in the flag's mask and in `allowed`; a null
// `allowed` applies the mask as it is. Flag 1 (0xF0) with CPUs 0-5 allowed gives cores 4 and 5;
// with only 0-3 allowed nothing is left and the affinity stays unchanged.
BindOutcome BindCoreWithin(int32_t bindCoreFlag, const cpu_set_t* allowed) {
    if (!IsValidFlag(bindCoreFlag)) {
        return BindOutcome::kRefused;
    }
    const uint32_t mask = kCoreMasks[bindCoreFlag];
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    for (int core = 0; core < 32; ++core) {
        if (((mask >> core) & 1U) != 0 && (allowed == nullptr || CPU_ISSET(core, allowed))) {
            CPU_SET(core, &cpus);
        }
    }
    // Caught before the system call so that callers can tell an empty share from a refusal by the
    // kernel.
    if (CPU_COUNT(&cpus) == 0) {
        return BindOutcome::kOutsideAllowed;
    }
    return sched_setaffinity(gettid(), sizeof(cpus), &cpus) == 0 ? BindOutcome::kPinned
                                                                 : BindOutcome::kRefused;
}

}  // namespace eis::mthread::internal

int MThreadBindCore(int32_t bindCoreFlag) {
    using eis::mthread::internal::BindOutcome;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    // The current affinity is the limit, so repeated calls can only narrow it: after flag 1 has
    // pinned a thread to cores 4-7, flag 2 finds none of 0-3 and returns -1.
    const bool known = sched_getaffinity(0, sizeof(allowed), &allowed) == 0;
    const BindOutcome outcome =
        eis::mthread::internal::BindCoreWithin(bindCoreFlag, known ? &allowed : nullptr);
    if (outcome == BindOutcome::kPinned) {
        return 0;
    }
    // These two cases set errno here; after a failed sched_setaffinity its own errno is kept.
    if (outcome == BindOutcome::kOutsideAllowed || !IsValidFlag(bindCoreFlag)) {
        errno = EINVAL;
    }
    return -1;
}

void MThreadSetName(const pthread_t* thread, const char* name) {
    if (name == nullptr) {
        return;
    }
    // Linux keeps 15 characters and refuses a longer name outright (ERANGE), which would leave
    // the thread unnamed: the first 15 are given instead ("EIS_NOVAR_THREAD" becomes
    // "EIS_NOVAR_THREA").
    char kept[kMaxThreadNameChars + 1] = {};
    // strncpy adds no terminator to a cut name; the zeroed extra byte of `kept` supplies it.
    std::strncpy(kept, name, kMaxThreadNameChars);
    pthread_setname_np(thread != nullptr ? *thread : pthread_self(), kept);
}

void MThreadChangeBindCoreFlag(MThreadPool* pool, int32_t bindCoreFlag) {
    MTHD_LOGD("Entering...");
    if (!eis::mthread::internal::PoolHasWorkers(pool, __func__)) {
        return;
    }
    for (int32_t slot = 0; slot < pool->threadNum; ++slot) {
        MThreadWorker& worker = pool->workers[slot];
        // Waits until the worker's running task has ended, so a task must not call this on its own
        // pool.
        eis::mthread::internal::SemTake(&worker.end_sem);
        worker.bindCoreFlag.store(bindCoreFlag, std::memory_order_relaxed);
        // Hands the idle token back; without it the next boot of this slot would wait forever.
        sem_post(&worker.end_sem);
    }
    MTHD_LOGD("Leaving...");
}
