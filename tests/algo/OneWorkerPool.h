// The stream's pool as the core creates it: one worker, owned by the test.
#pragma once

#include <memory>

#include "common/thread/mthread/MThread.h"

struct PoolDestroyer {
    void operator()(MThreadPool* pool) const { MThreadDestroy(pool); }
};
using PoolPtr = std::unique_ptr<MThreadPool, PoolDestroyer>;

inline PoolPtr OneWorker() {
    const MThreadConfig config{0, 0, nullptr};
    return PoolPtr(MThreadCreate(1, &config, nullptr));
}
