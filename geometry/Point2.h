// Plain coordinate pairs used by the warp: corner displacements (float) and row offsets (double).
#pragma once

struct Point2f {
    float x;
    float y;
};

struct Point2d {
    double x;
    double y;
};
