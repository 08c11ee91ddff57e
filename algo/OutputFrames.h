// Ring neighbours of the output frames of a run.
#pragma once

#include <cstdint>

#include "geometry/frame/FrameRing.h"

// The frame `back` frames before frame `base`, where base may lie before the start of the
// stream: frames before frame 0 are clamped to frame 0, so a frame of an earlier lap is never
// read.
inline int64_t NeighbourFrame(int64_t base, int64_t back) {
    return FrameBack(base > 0 ? base : 0, back);
}

// faceCount of a frame's face state, 0 when it has none.
inline int32_t FaceCountOf(const frameInfo& frame) {
    return frame.m_faceInfo ? frame.m_faceInfo->faceCount : 0;
}

inline bool HoldsRing(const FrameRing& ring) {
    return ring.size() >= static_cast<size_t>(kFrameRingSize);
}
