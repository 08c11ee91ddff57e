// What the core hands back about the frame due for output.
#pragma once

#include <vector>

#include "geometry/Point2.h"
#include "geometry/WarpResult.h"

// The output frame as the result is filled from it: its corner displacements and its warp along
// the rolling-shutter path, seen where they lie in the output slot (nothing is copied: a grid is
// 945 points per coordinate). Valid until the stream's next request: no run writes the output
// frame again before then, and the next request may hand its slot to a later frame.
struct FrameSummary {
    const std::vector<Point2f>* cornerDiff = nullptr;  // output corners LT, RT, RB, LB
    const WarpResult* warpResult = nullptr;
};

// A summary's records held by value: a record altered on its way out, or built by hand.
struct OwnedSummary {
    std::vector<Point2f> cornerDiff;
    WarpResult warpResult;

    FrameSummary View() const { return FrameSummary{&cornerDiff, &warpResult}; }
};
