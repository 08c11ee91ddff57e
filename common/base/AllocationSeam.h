// Test seam of the fallible allocations (NewOrNull, SafeNew, shared records): tests only, not
// exported from the library.
#pragma once

#include <cstdint>

namespace eis::testing {

// From now on counts the fallible allocations and refuses the `failAt`-th one (1-based); 0 only
// counts.
void ArmAllocationFailure(int32_t failAt);
// Stops counting and refusing; returns how many allocations were counted since arming.
int32_t DisarmAllocationFailure();

}  // namespace eis::testing
