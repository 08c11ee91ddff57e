// Every operator new of the program it is linked into asks the allocation seam first
// (common/base/AllocationSeam.h), so a test can refuse the k-th allocation of the library's
// containers too: a refused throwing new throws std::bad_alloc as an exhausted heap does, a
// refused nothrow new gives null. Blocks come from malloc, so the sanitizers still see each one;
// the live count tells a leak.
#include "tests/api/SeamOperatorNew.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "common/base/FallibleNew.h"

namespace {

std::atomic<int64_t> g_liveBlocks{0};

void* Allocate(size_t size) {
    if (eis::AllocationRefused()) {
        return nullptr;
    }
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block != nullptr) {
        g_liveBlocks.fetch_add(1, std::memory_order_relaxed);
    }
    return block;
}

void Release(void* block) {
    if (block != nullptr) {
        g_liveBlocks.fetch_sub(1, std::memory_order_relaxed);
        std::free(block);
    }
}

}  // namespace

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
