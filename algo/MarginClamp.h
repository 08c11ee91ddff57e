// Bringing a window path back inside the frames' margins without a solve: each frame whose
// correction (path minus raw path, in smoothing axes) breaks one of the frame's 22 inequality
// rows (crop corners within the margins, per-axis limits) is moved back onto them.
#pragma once

#include <cstdint>
#include <vector>

#include "algo/CompressedColumns.h"
#include "algo/NdimArray.h"

// The inequality rows of one run's problem: the first 22n rows of `a` (frame j's rows at
// 22j .. 22j+21, its values in columns j, n + j and 2n + j) with their upper bounds.
struct WindowInequality {
    const CompressedColumns* a = nullptr;
    const kolm::NdimArray<double>* bound = nullptr;
};

// Every frame that breaks one of its inequality rows is moved onto them (alternating projections
// onto the broken rows: a nearby point that keeps them all, so the output moves as little as it
// can); when that does not settle, its correction is scaled down to the share t in [0, 1] that
// keeps every row (raw + t (x - raw); t = 0, the raw path, when the raw path itself breaks a row
// the correction pushes further). Frames that keep their rows are left bit for bit. `x` and `raw`
// hold 3n values (X, Y, Z blocks). Constraints of any other shape leave x as it is. Returns the
// number of frames moved.
int32_t ClampIntoMargin(std::vector<double>& x, const std::vector<double>& raw,
                        const WindowInequality& rows, int32_t n);

// Margin use of every frame of the path: the largest ratio, over the frame's rows, of how far
// the correction moves a row towards its bound to the room the raw path leaves it (0 without a
// correction, 1 on the margin, infinite when the raw path leaves no room). Empty for
// constraints of any other shape.
std::vector<double> MarginUses(const std::vector<double>& x, const std::vector<double>& raw,
                               const WindowInequality& rows, int32_t n);
