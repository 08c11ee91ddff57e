// A window value the next run must reproduce, in smoothing axes (radians).
#pragma once

struct PinnedValue {
    double x;
    double y;
    double z;
};
