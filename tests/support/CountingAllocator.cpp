/*
 * Backs the global new and delete forms defined here with one malloc and free pair that keeps two
 * process-wide counters; a null from the allocating helper becomes std::bad_alloc in the throwing
 * forms only.
 */
#include "tests/support/CountingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "common/base/FallibleNew.h"

namespace {

// Relaxed order is enough for both counters: each is a lone tally, and no other data is published
// through it.
std::atomic<size_t> g_allocations{0};
std::atomic<int64_t> g_liveBlocks{0};

void* Allocate(size_t size) {
    if (eis::AllocationRefused()) {
        return nullptr;
    }
    // Counted before malloc, so a request that malloc fails still counts, while a refused one does
    // not.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would pass for exhaustion, so a zero-size request takes one
    // byte.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block != nullptr) {
        g_liveBlocks.fetch_add(1, std::memory_order_relaxed);
    }
    return block;
}

void Release(void* block) {
    // Deleting null is legal and was never counted as live.
    if (block != nullptr) {
        g_liveBlocks.fetch_sub(1, std::memory_order_relaxed);
        std::free(block);
    }
}

}  // namespace

size_t AllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}

int64_t LiveOperatorNewBlocks() {
    return g_liveBlocks.load(std::memory_order_relaxed);
}

void* operator new(size_t size) {
    void* block = Allocate(size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}
void* operator new[](size_t size) {
    return operator new(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* block) noexcept {
    Release(block);
}
void operator delete[](void* block) noexcept {
    Release(block);
}
void operator delete(void* block, size_t) noexcept {
    Release(block);
}
void operator delete[](void* block, size_t) noexcept {
    Release(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    Release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    Release(block);
}
