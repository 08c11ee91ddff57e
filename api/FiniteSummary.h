// The last guard before a frame's warp reaches the caller: no NaN or infinity may leave the
// library, whatever went into the stream.
#pragma once

#include "core/FrameSummary.h"

// True when every value the result takes from `summary` is finite: the grid it hands out (warped
// when valid, else unwarped), both matrices and the corner displacements.
bool SummaryIsFinite(const FrameSummary& summary);

// `summary` as a frame without a valid warp: the unwarped grid (dropped too when not finite),
// identity matrices and no corner displacement.
OwnedSummary UnwarpedSummary(const FrameSummary& summary);
