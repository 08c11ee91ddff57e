// Test seam of the fallible allocations (NewOrNull, SafeNew, shared records, and whatever else a
// test program routes through AllocationRefused): tests only, not exported from the library.
#pragma once

#include <pthread.h>

#include <cstdint>

namespace eis::testing {

// From now on counts the fallible allocations and refuses the `failAt`-th one (1-based); 0 only
// counts.
void ArmAllocationFailure(int32_t failAt);
// The same for the allocations of one thread only (a pool's worker, or the caller's thread while
// a worker runs beside it), so that the count is the same in every run.
void ArmAllocationFailure(int32_t failAt, pthread_t onlyOn);
// Stops counting and refusing; returns how many allocations were counted since arming.
int32_t DisarmAllocationFailure();

}  // namespace eis::testing
