// Non-throwing allocation of the handle object, with a test seam that makes it fail.
#pragma once

#include "api/EISTNRHandle.h"

// A fresh handle with every member empty or zero, or null when the heap is out.
EISTNRHandle* NewHandle();

namespace eis::api::testing {
// The next NewHandle() returns null, as if the heap were exhausted. Tests only.
void FailNextHandleAllocation();
}  // namespace eis::api::testing
