// What the core hands back about the frame due for output.
#pragma once

#include <vector>

#include "geometry/Point2.h"
#include "geometry/WarpResult.h"

struct FrameSummary {
    std::vector<Point2f> cornerDiff;  // output corners LT, RT, RB, LB
    WarpResult warpResult;            // rolling-shutter path
    WarpResult warpResultNoErs;       // uncorrected path
};
