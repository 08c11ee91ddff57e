/*
 * Shuts a stream down, releasing the core's pool before resetting the worker.
 */
#include "api/EISTNRHandle.h"

#include "core/EisHandle.h"

EISTNRHandle::~EISTNRHandle() {
    StopStream();
}

void EISTNRHandle::StopStream() {
    if (core) {
        core->ReleasePool();
    }
    threadPool.reset();
}
