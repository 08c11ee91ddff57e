/*
 * Tears a pool down in the reverse order of its creation: workers first, then their array, then
 * the pool record. No other thread may use the pool once this starts.
 */
#include "common/memory/SafeMemory.h"
#include "common/thread/mthread/MThread.h"
#include "common/thread/mthread/MThreadLog.h"
#include "common/thread/mthread/WorkerControl.h"

void MThreadDestroy(MThreadPool* pool) {
    MTHD_LOGD("Entering...");
    // A pool that fails this check has no workers to stop, so only its record is released;
    // SafeDelete accepts null.
    if (!eis::mthread::internal::PoolHasWorkers(pool, __func__)) {
        SafeDelete(pool);
        MTHD_LOGD("Leaving...");
        return;
    }
    for (int32_t slot = 0; slot < pool->threadNum; ++slot) {
        eis::mthread::internal::StopWorker(&pool->workers[slot]);
    }
    MTHD_LOGD("%d threads Destroyed for %p.", pool->threadNum, static_cast<void*>(pool));
    SafeDelete(pool->workers);
    pool->workers = nullptr;
    SafeDelete(pool);
    MTHD_LOGD("Leaving...");
}
