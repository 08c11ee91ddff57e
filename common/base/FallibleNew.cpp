/*
 * Decides whether a fallible allocation must fail, from process-wide atomics that arming resets
 * and AllocationRefused reads and counts.
 */
#include "common/base/FallibleNew.h"

#include <atomic>
#include <cstdint>

#include "common/base/AllocationSeam.h"

namespace {
std::atomic<bool> g_armed{false};
std::atomic<int32_t> g_counted{0};
std::atomic<int32_t> g_failAt{0};
std::atomic<bool> g_oneThread{false};
std::atomic<pthread_t> g_thread{};

void Arm(int32_t failAt, bool oneThread, pthread_t thread) {
    g_armed.store(false);
    g_oneThread.store(oneThread);
    g_thread.store(thread);
    g_counted.store(0);
    g_failAt.store(failAt);
    g_armed.store(true);
}
}  // namespace

namespace eis {

bool AllocationRefused() {
    if (!g_armed.load(std::memory_order_relaxed)) {
        return false;
    }
    // Other threads leave before the increment, so their allocations don't shift the count.
    if (g_oneThread.load() && pthread_equal(pthread_self(), g_thread.load()) == 0) {
        return false;
    }
    // fetch_add returns the old count: with failAt 3 the third call gives 2 + 1 and is refused,
    // while the fourth passes again.
    return g_counted.fetch_add(1) + 1 == g_failAt.load();
}

}  // namespace eis

namespace eis::testing {

void ArmAllocationFailure(int32_t failAt) {
    Arm(failAt, false, pthread_t{});
}

void ArmAllocationFailure(int32_t failAt, pthread_t onlyOn) {
    Arm(failAt, true, onlyOn);
}

int32_t DisarmAllocationFailure() {
    g_armed.store(false);
    return g_counted.load();
}

}  // namespace eis::testing
