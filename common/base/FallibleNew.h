// Allocation that gives null instead of throwing, with a test seam that can refuse any one of them
// (common/base/AllocationSeam.h).
#pragma once

#include <new>
#include <utility>

namespace eis {

// True when the test seam refuses this allocation. Off unless a test armed it.
bool AllocationRefused();

// A new T, or null when the heap is out or the seam refuses it.
template <typename T, typename... Args>
T* NewOrNull(Args&&... args) {
    if (AllocationRefused()) {
        return nullptr;
    }
    return new (std::nothrow) T(std::forward<Args>(args)...);
}

}  // namespace eis
