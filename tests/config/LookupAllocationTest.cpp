// A lookup along a path that exists allocates nothing: every operator new of the test program
// is counted while a lookup runs.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "config/KeyedParams.h"
#include "config/PQTreeNodes.h"

namespace {

// Both counters are constant-initialized, so they are ready even for allocations made by other
// static constructors before main.
std::atomic<bool> g_counting{false};
std::atomic<int> g_allocations{0};

void* CountedAllocate(std::size_t size) {
    if (g_counting.load()) {
        ++g_allocations;
    }
    // operator new must return a non-null pointer for size 0, while malloc(0) may return null, so
    // one byte is requested instead.
    void* block = std::malloc(size != 0 ? size : 1);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

}  // namespace

// These replacements hold for the whole test program. Blocks come from malloc, so every replaced
// delete form has to release them with free; change both sides together.
void* operator new(std::size_t size) {
    return CountedAllocate(size);
}
void* operator new[](std::size_t size) {
    return CountedAllocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return CountedAllocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return operator new(size, std::nothrow);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}

namespace {

// The std::function is built by the caller before counting starts, so storage for its captures is
// not counted. Counting is not limited to this thread.
int AllocationsDuring(const std::function<void()>& work) {
    g_allocations = 0;
    g_counting = true;
    work();
    g_counting = false;
    return g_allocations.load();
}

TEST(LookupAllocation, ExistingPathAllocatesNothing) {
    Config::EISTreeNode tree("EIS", 0);
    Config::EISAttributes exact;
    exact.cameraIndex.value = 0;
    exact.gyroSensor.value = 0;
    exact.sensorMode.value = 0;
    exact.resolution.value = 2;
    exact.fps.value = 1;
    Config::InsertParams(tree, exact, Config::EISParams());
    Config::InsertParams(tree, Config::EISAttributes(), Config::EISParams());

    const Config::EISParams* found = nullptr;
    // The sixth key, 5, was not set on the inserted attributes, so the match has to go through a
    // default there, still without allocating.
    EXPECT_EQ(AllocationsDuring([&] { found = Config::FindParams(tree, 0, 0, 0, 2, 1, 5); }), 0);
    EXPECT_NE(found, nullptr);
    // No 9 was inserted at any level, so the entry with all attributes at their defaults must
    // answer.
    EXPECT_EQ(AllocationsDuring([&] { found = Config::FindParams(tree, 9, 9, 9, 9, 9, 9); }), 0);
    EXPECT_NE(found, nullptr);
    // The counter does see allocations: a new path costs its placeholders once, then nothing.
    EXPECT_GT(AllocationsDuring([&] { Config::FindParams(tree, 0, 3, 0, 0, 0, 0); }), 0);
    EXPECT_EQ(AllocationsDuring([&] { Config::FindParams(tree, 0, 3, 0, 0, 0, 0); }), 0);
}

}  // namespace
