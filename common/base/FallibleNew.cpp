/*
 * Decides whether a fallible allocation is refused, from three process-wide atomics that the arm
 * and disarm calls set.
 */
#include "common/base/FallibleNew.h"

#include <atomic>
#include <cstdint>

#include "common/base/AllocationSeam.h"

namespace {
std::atomic<bool> g_armed{false};
std::atomic<int32_t> g_counted{0};
std::atomic<int32_t> g_failAt{0};
}  // namespace

namespace eis {

bool AllocationRefused() {
    if (!g_armed.load(std::memory_order_relaxed)) {
        return false;
    }
    // fetch_add returns the old count, hence the + 1: with failAt 3 the third call is refused and
    // the fourth passes.
    return g_counted.fetch_add(1) + 1 == g_failAt.load();
}

}  // namespace eis

namespace eis::testing {

void ArmAllocationFailure(int32_t failAt) {
    g_counted.store(0);
    g_failAt.store(failAt);
    g_armed.store(true);
}

int32_t DisarmAllocationFailure() {
    g_armed.store(false);
    return g_counted.load();
}

}  // namespace eis::testing
