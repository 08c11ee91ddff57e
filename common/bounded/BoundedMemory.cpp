/*
 * Copies and fills memory within a stated capacity. Valid calls take the first branch; the others
 * run through ordered checks that choose the result code, where capacity and destination are
 * proven usable before any reset writes destMax bytes.
 */
#include "common/bounded/BoundedMemory.h"

#include <cstdint>
#include <cstring>

namespace {

bool InRange(size_t destMax) {
    return destMax != 0 && destMax <= kBoundedMaxCapacity;
}

bool Overlaps(const void* dest, const void* src, size_t count) {
    auto d = reinterpret_cast<uintptr_t>(dest);
    auto s = reinterpret_cast<uintptr_t>(src);
    // Half-open ranges: with count 4, addresses 100 and 104 only touch and do not overlap, while
    // 100 and 103 do.
    return (d < s + count) && (s < d + count);
}

}  // namespace

int memcpy_s(void* dest, size_t destMax, const void* src, size_t count) {
    if (count != 0 && destMax <= kBoundedMaxCapacity && dest != nullptr && src != nullptr &&
        count <= destMax && !Overlaps(dest, src, count)) {
        std::memcpy(dest, src, count);
        return EOK;
    }
    if (!InRange(destMax)) {
        return kBoundedRange;
    }
    if (dest == nullptr) {
        return kBoundedInvalid;
    }
    // Count 0 also reaches this check, so a null source clears the whole destination even when
    // nothing was to be copied.
    if (src == nullptr) {
        std::memset(dest, 0, destMax);
        return kBoundedInvalidReset;
    }
    if (count > destMax) {
        std::memset(dest, 0, destMax);
        return kBoundedTooSmallReset;
    }
    if (dest != src && Overlaps(dest, src, count)) {
        std::memset(dest, 0, destMax);
        return kBoundedOverlapReset;
    }
    return EOK;  // nothing to copy: count 0, or dest and src are the same bytes
}

int memset_s(void* dest, size_t destMax, int c, size_t count) {
    if (destMax <= kBoundedMaxCapacity && dest != nullptr && count <= destMax && destMax != 0) {
        std::memset(dest, c, count);
        return EOK;
    }
    if (!InRange(destMax)) {
        return kBoundedRange;
    }
    if (dest == nullptr) {
        return kBoundedInvalid;
    }
    // Only a count above the capacity gets here; the buffer is filled with c up to destMax, not
    // zeroed.
    std::memset(dest, c, destMax);
    return kBoundedTooSmallReset;
}
