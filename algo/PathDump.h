// CSV dumps of the smoothing results, written by the smoothing drivers after every frame: the
// frame whose path is final, delayNum - calStep frames before the frame just handed over.
#pragma once

#include <cstdint>
#include <optional>

#include "geometry/frame/FrameRing.h"

// The frame a path dump writes for frame `frameNum`, and whether its header goes first.
struct PathDumpPick {
    int64_t frame;
    bool withHeader;
};

// With h = delayNum - calStep: nothing while frameNum < h or when h reaches the ring size;
// otherwise the frame h frames back (clamped at frame 0; nothing when a short ring has no slot
// for it), headed when frameNum is 0 or, with a
// delay, when frameNum is h (the first frame written).
std::optional<PathDumpPick> PickPathDumpFrame(const FrameRing& ring, int32_t frameNum,
                                              int32_t delayNum, int32_t calStep);

// Appends the smoothed-rotation row of the picked frame: its centre gyro rotation (current), its
// smoothed centre rotation (old), the solver status, the bypass flag and the gyro deviation of
// its first grid row. Returns 0, or 1 when the file cannot be opened.
int32_t save_cur_rot(const FrameRing& ring, int32_t frameNum, int32_t delayNum, int32_t calStep,
                     int32_t osqpRetStatus, uint8_t dumpSwitch, const char* prefix,
                     bool isOsqpBypass);

// The current algorithm-dump switch as the byte the routines take.
uint8_t AlgoDumpSwitch();
