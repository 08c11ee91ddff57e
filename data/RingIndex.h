// Slot arithmetic of the fixed sample rings: slot count mod size is the next one written.
#pragma once

#include <algorithm>
#include <cstdint>

// The newest written slot of a ring that has taken `count` samples; slot 0 while it is empty.
inline int32_t NewestRingSlot(int32_t count, int32_t size) {
    const int32_t slot = (count % size) - std::min(count, 1);
    return slot < 0 ? slot + size : slot;
}
