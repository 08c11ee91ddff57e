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

// False, with the warning of `function`, for a null pool or one without workers.
bool PoolHasWorkers(const MThreadPool* pool, const char* function);

}  // namespace eis::mthread::internal
