// Steps shared by creation, the hand-off operations, re-binding and destruction.
#pragma once

#include "common/thread/mthread/MThread.h"

namespace eis::mthread::internal {

// sem_wait that resumes after a signal interrupted it, so a token is never assumed taken.
void SemTake(sem_t* semaphore);

// Entry of every worker thread; its argument is the worker record.
void* ThreadProc(void* arg);

// Waits until the worker is idle, tells it to leave, joins it and destroys its semaphores.
void StopWorker(MThreadWorker* worker);

// What pinning a thread to a core mask within an allowed CPU set did.
enum class BindOutcome {
    kPinned,          // to the mask's share of the allowed CPUs
    kRefused,         // the set-affinity call failed, or the flag has no mask
    kOutsideAllowed,  // the mask holds none of the allowed CPUs: the affinity is left alone
};

// Pins the calling thread to the CPUs of the flag's mask that `allowed` holds (the whole mask
// when `allowed` is null).
BindOutcome BindCoreWithin(int32_t bindCoreFlag, const cpu_set_t* allowed);

// False, with the warning of `function`, for a null pool or one without workers.
bool PoolHasWorkers(const MThreadPool* pool, const char* function);

}  // namespace eis::mthread::internal
