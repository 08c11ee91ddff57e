// The stream's one-worker pool, owned by the started stream.
#pragma once

#include <memory>

#include "common/thread/mthread/MThread.h"

struct MThreadPoolDestroyer {
    void operator()(MThreadPool* pool) const { MThreadDestroy(pool); }
};
using AlgoThreadPool = std::unique_ptr<MThreadPool, MThreadPoolDestroyer>;

// "EIS_NOVAR_THREAD", one worker pinned to the big cores; null (with its two error lines) when
// the pool cannot be made with exactly one worker.
AlgoThreadPool PrepareAlgoThreadPool();
