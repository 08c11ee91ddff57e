/*
 * Tears a stream down in a fixed order: the core gives up the pool before the pool itself is
 * destroyed.
 */
#include "stream/EisStream.h"

#include "core/EisHandle.h"

EisStream::~EisStream() {
    Stop();
}

void EisStream::Stop() {
    ReleaseWorker();
    stopped = started;
}

void EisStream::ReleaseWorker() {
    if (core) {
        core->ReleasePool();
    }
    threadPool.reset();
}

void EisStream::ReleaseStart() {
    ReleaseWorker();
    core.reset();
    cropStruct.reset();
    frameStruct.reset();
}
