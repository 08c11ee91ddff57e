/*
 * Allocates the handle, returning null when memory runs out; exchange clears the test flag as it
 * reads it, so one request fails one allocation.
 */
#include "api/HandleAllocation.h"

#include <atomic>
#include <new>

namespace {
std::atomic<bool> g_failNextAllocation{false};
}  // namespace

EISTNRHandle* NewHandle() {
    if (g_failNextAllocation.exchange(false)) {
        return nullptr;
    }
    return new (std::nothrow) EISTNRHandle();
}

namespace eis::api::testing {
void FailNextHandleAllocation() {
    g_failNextAllocation.store(true);
}
}  // namespace eis::api::testing
