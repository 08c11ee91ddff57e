// Creation of a pool: thread attributes, worker records, threads, and the undo path when any
// worker cannot be started.
#include <sched.h>

#include <algorithm>
#include <cstdint>
#include <new>

#include "common/memory/SafeMemory.h"
#include "common/thread/mthread/MThread.h"
#include "common/thread/mthread/MThreadLog.h"
#include "common/thread/mthread/ThreadCreateSeam.h"
#include "common/thread/mthread/WorkerControl.h"

namespace {

using eis::mthread::internal::SemTake;

// Every line of the creation steps names the operation, whichever helper writes it.
constexpr const char* kFunction = "MThreadCreate";
constexpr int32_t kFifoNiceValue = -20;

// Progress of one creation, shared by the build and undo steps. Slots 0 to started - 1 hold
// running threads, and a null pool at the end means that creation failed and must be undone.
struct Creation {
    MThreadWorker* workers = nullptr;
    int32_t started = 0;
    MThreadPool* pool = nullptr;
};

// The CPUs the host allows the creating thread, read before the creation pins anything: every
// pinning of this pool stays inside them.
struct AllowedCpus {
    cpu_set_t cpus;
    bool known = false;
    uint32_t reportedMask = 0;  // a mask already reported as holding none of them
};

AllowedCpus ReadAllowedCpus() {
    AllowedCpus allowed;
    CPU_ZERO(&allowed.cpus);
    allowed.known = sched_getaffinity(0, sizeof(allowed.cpus), &allowed.cpus) == 0;
    return allowed;
}

// Bind-core flag 1 also pins the creating thread, to the share of cores 4-7 it is allowed; with
// none of them allowed its affinity stays, with one line that also stands for the workers of the
// same mask.
void PinCreatingThread(AllowedCpus& allowed) {
    using eis::mthread::internal::BindOutcome;
    constexpr int32_t kCreatorFlag = 1;
    const BindOutcome outcome = eis::mthread::internal::BindCoreWithin(
        kCreatorFlag, allowed.known ? &allowed.cpus : nullptr);
    if (outcome == BindOutcome::kOutsideAllowed) {
        allowed.reportedMask = MThreadCoreMask(kCreatorFlag);
        MTHD_LOGW_IN(kFunction,
                     "Fail to Set CPU Affinity for Main Thead! Cores 0x%02X are outside the "
                     "allowed CPUs, affinity left as it is",
                     allowed.reportedMask);
    } else if (outcome == BindOutcome::kRefused) {
        MTHD_LOGW_IN(kFunction, "Fail to Set CPU Affinity for Main Thead!");
    }
}

bool CheckInput(int32_t threadNum, const MThreadConfig* config) {
    if (threadNum <= 0) {
        MTHD_LOGW_IN(kFunction, "Wrong Thread Number (%d)!", threadNum);
        return false;
    }
    if (config == nullptr) {
        MTHD_LOGW_IN(kFunction, "NULL Pointer of Thread Config.");
        return false;
    }
    return true;
}

// The byte size is computed wide: a count whose array does not fit the allocator's 32-bit size
// fails like an exhausted heap instead of wrapping around.
MThreadWorker* AllocateWorkers(int32_t threadNum) {
    const int64_t bytes =
        static_cast<int64_t>(threadNum) * static_cast<int64_t>(sizeof(MThreadWorker));
    void* block = nullptr;
    if (bytes <= INT32_MAX) {
        block = SafeNewInner(__FILE__, kFunction, __LINE__, static_cast<int32_t>(bytes));
    }
    // The block is raw memory at this point; each record is constructed later by InitWorker. The
    // logged size is capped at INT32_MAX so that it fits the int format.
    if (block == nullptr) {
        MTHD_LOGW_IN(kFunction, "Failed to Allocate Memory of %d for %ld threads!",
                     static_cast<int>(std::min<int64_t>(bytes, INT32_MAX)),
                     static_cast<long>(threadNum));
    }
    return static_cast<MThreadWorker*>(block);
}

const char* PolicyName(int policy) {
    if (policy == SCHED_FIFO) {
        return "FIFO";
    }
    return policy == SCHED_OTHER ? "OTHER" : "RR";
}

// Asks for SCHED_FIFO at the lowest real-time priority. Scheduling is made explicit so that the
// policy is applied instead of the creator's being inherited.
void EnableFifo(pthread_attr_t* attr) {
    // Each early return leaves the inherit setting alone, so a failure here is only logged and the
    // workers are created with the creator's scheduling.
    if (pthread_attr_setschedpolicy(attr, SCHED_FIFO) != 0) {
        MTHD_LOGW_IN(kFunction, "Fail to Enable FIFO Policy!");
        return;
    }
    int policy = SCHED_OTHER;
    pthread_attr_getschedpolicy(attr, &policy);
    MTHD_LOGD_IN(kFunction, "Current Policy SCHED_%s.", PolicyName(policy));
    if (policy == SCHED_OTHER) {
        return;
    }
    const int maxPriority = sched_get_priority_max(policy);
    sched_param param{};
    if (pthread_attr_getschedparam(attr, &param) != 0) {
        MTHD_LOGW_IN(kFunction, "Failed to get SCHED PARAMETER.");
        return;
    }
    MTHD_LOGD_IN(kFunction, "Current Priority is %d with Max Priority of %d\n",
                 param.sched_priority, maxPriority);
    // With the usual Linux maximum of 99 for SCHED_FIFO this selects priority 1; the other branch
    // only matters if the maximum is below 1.
    param.sched_priority = maxPriority >= 1 ? 1 : maxPriority;
    if (pthread_attr_setschedparam(attr, &param) != 0) {
        MTHD_LOGW_IN(kFunction, "Failed to set PRIORITY.");
        return;
    }
    MTHD_LOGD_IN(kFunction, "New Priority is %d with  Max Priority of %d\n", param.sched_priority,
                 maxPriority);
    pthread_attr_setinheritsched(attr, PTHREAD_EXPLICIT_SCHED);
}

// Workers 4-7 go to the other half of the cores than the configured flag selects.
int32_t WorkerBindFlag(int32_t configured, int32_t j) {
    // With flag 1, workers 0-3 use cores 4-7 and workers 4-7 get flag 2, cores 0-3. With flag 0 or
    // 2, workers 4-7 get flag 1. From worker 8 on, the configured flag applies again.
    if (j >= 4 && j <= 7) {
        return configured == 1 ? 2 : 1;
    }
    return configured;
}

// Leaves the record with start_sem at 0 (parked) and end_sem at 1 (idle).
bool InitWorker(MThreadWorker* worker, int32_t j, const MThreadConfig& config,
                const AllowedCpus& allowed) {
    new (worker) MThreadWorker();
    if (sem_init(&worker->start_sem, 0, 1) != 0) {
        MTHD_LOGW_IN(kFunction, "Failed to init start_sem of thread %d", j);
        return false;
    }
    if (sem_init(&worker->end_sem, 0, 1) != 0) {
        MTHD_LOGW_IN(kFunction, "Failed to init end_sem of thread %d", j);
        sem_destroy(&worker->start_sem);
        return false;
    }
    SemTake(&worker->start_sem);
    worker->exitFlag = 0;
    worker->index = j;
    worker->taskArg = nullptr;
    worker->taskFunc = nullptr;
    worker->niceValue = config.enableFifo != 0 ? kFifoNiceValue : 0;
    worker->bindCoreFlag.store(WorkerBindFlag(config.bindCoreFlag, j), std::memory_order_relaxed);
    worker->allowedCpus = allowed.cpus;
    worker->allowedCpusKnown = allowed.known;
    worker->reportedMask = allowed.reportedMask;
    return true;
}

bool UsesExplicitScheduling(const pthread_attr_t* attr) {
    int inherit = PTHREAD_INHERIT_SCHED;
    return pthread_attr_getinheritsched(attr, &inherit) == 0 && inherit == PTHREAD_EXPLICIT_SCHED;
}

// A refused real-time policy must not stop creation: the thread is then created, like every
// later one, with the creator's scheduling.
bool LaunchWorker(MThreadWorker* worker, pthread_attr_t* attr) {
    using eis::mthread::internal::CreateThread;
    using eis::mthread::internal::ThreadProc;
    int result = CreateThread(&worker->thread, attr, ThreadProc, worker);
    // Retries only if explicit scheduling was in force; otherwise the same attributes would just
    // be tried again. The change stays in the shared attr, so later workers skip the refused
    // policy.
    if (result != 0 && UsesExplicitScheduling(attr)) {
        MTHD_LOGW_IN(kFunction, "Fail to Enable FIFO Policy!");
        pthread_attr_setinheritsched(attr, PTHREAD_INHERIT_SCHED);
        result = CreateThread(&worker->thread, attr, ThreadProc, worker);
    }
    return result == 0;
}

// Records of failed attempts are reused, so the started workers stay contiguous from slot 0.
int32_t StartWorkers(MThreadWorker* workers, int32_t threadNum, pthread_attr_t* attr,
                     const MThreadConfig& config, const AllowedCpus& allowed) {
    int32_t started = 0;
    for (int32_t j = 0; j < threadNum; ++j) {
        MThreadWorker* worker = &workers[started];
        if (!InitWorker(worker, j, config, allowed)) {
            continue;
        }
        if (!LaunchWorker(worker, attr)) {
            sem_destroy(&worker->start_sem);
            sem_destroy(&worker->end_sem);
            MTHD_LOGW_IN(kFunction, "Failed to Create Thread %d!", j);
            continue;
        }
        MThreadSetName(&worker->thread, config.threadName);
        ++started;
    }
    return started;
}

MThreadPool* AllocatePool(MThreadWorker* workers, int32_t threadNum) {
    void* block = SafeNewInner(__FILE__, kFunction, __LINE__, sizeof(MThreadPool));
    if (block == nullptr) {
        MTHD_LOGW_IN(kFunction, "Failed to Allocate Memory of %ld!",
                     static_cast<long>(sizeof(MThreadPool)));
        return nullptr;
    }
    auto* pool = static_cast<MThreadPool*>(block);
    pool->workers = workers;
    pool->threadNum = threadNum;
    return pool;
}

void CreateWithAttr(int32_t threadNum, const MThreadConfig& config, pthread_attr_t* attr,
                    Creation* creation) {
    creation->workers = AllocateWorkers(threadNum);
    if (creation->workers == nullptr) {
        return;
    }
    if (config.enableFifo == 1) {
        EnableFifo(attr);
    }
    AllowedCpus allowed = ReadAllowedCpus();
    if (config.bindCoreFlag == 1) {
        PinCreatingThread(allowed);
    }
    creation->started = StartWorkers(creation->workers, threadNum, attr, config, allowed);
    if (creation->started < threadNum) {
        MTHD_LOGW_IN(kFunction, "Not Enough Thread Created!");
        return;
    }
    creation->pool = AllocatePool(creation->workers, creation->started);
}

// Threads still use their records, so every started worker is stopped before the array is freed.
// With no array, started is 0 and SafeDelete ignores the null.
void UndoCreation(Creation* creation) {
    for (int32_t slot = 0; slot < creation->started; ++slot) {
        eis::mthread::internal::StopWorker(&creation->workers[slot]);
    }
    SafeDelete(creation->workers);
}

}  // namespace

MThreadPool* MThreadCreate(int32_t threadNum, const MThreadConfig* config, int32_t* outCount) {
    MTHD_LOGD("Entering...");
    if (!CheckInput(threadNum, config)) {
        MTHD_LOGD("Leaving...");
        return nullptr;
    }
    Creation creation;
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) {
        MTHD_LOGW("Failed to Init Thread attribute.");
    } else {
        // The attributes are needed only while threads are being created; destroying them
        // afterwards does not affect running workers.
        CreateWithAttr(threadNum, *config, &attr, &creation);
        if (pthread_attr_destroy(&attr) != 0) {
            MTHD_LOGW("Failed to Destroy Thread Attr!");
        }
    }
    // On failure the count is 1, not 0, so success must be judged by the returned pointer.
    // Rejected input returns earlier and leaves the count untouched.
    if (outCount != nullptr) {
        *outCount = creation.pool != nullptr ? creation.started : 1;
    }
    if (creation.pool == nullptr) {
        UndoCreation(&creation);
    }
    MTHD_LOGD("%d / %d threads Created for %p.", creation.pool != nullptr ? creation.started : 0,
              threadNum, static_cast<void*>(creation.pool));
    MTHD_LOGD("Leaving...");
    return creation.pool;
}
