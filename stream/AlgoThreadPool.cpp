/*
 * Creates the one-worker pool and checks the worker count reported back; on a mismatch reset()
 * destroys the pool through its deleter, so callers test only for null.
 */
#include "stream/AlgoThreadPool.h"

#include "common/base/Log.h"

namespace {

constexpr int32_t kWorkerCount = 1;
constexpr int32_t kBindBigCores = 1;

}  // namespace

AlgoThreadPool PrepareAlgoThreadPool() {
    const MThreadConfig config{kBindBigCores, /*enableFifo=*/0, "EIS_NOVAR_THREAD"};
    int32_t workers = 0;
    AlgoThreadPool pool(MThreadCreate(kWorkerCount, &config, &workers));
    if (!pool || workers != kWorkerCount) {
        EIS_LOGE("EisAlgo thPool create failed ");
        pool.reset();
    }
    return pool;
}
