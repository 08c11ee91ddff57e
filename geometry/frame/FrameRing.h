// The core's ring of frame records: frame number k lives in entry k mod kFrameRingSize.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/frame/FrameInfo.h"

constexpr int32_t kFrameRingSize = 300;

using FrameRing = std::vector<frameInfo>;

// Entry of the frame `back` frames before frame `cur`, clamped at frame 0.
inline int32_t RingEntryBack(int64_t cur, int64_t back) {
    int64_t clampedBack = back < cur ? back : cur;
    int64_t entry = (cur % kFrameRingSize) - clampedBack;
    if (entry < 0) {
        entry += kFrameRingSize;
    }
    return static_cast<int32_t>(entry);
}
