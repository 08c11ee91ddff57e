// A point with its homogeneous weight, as the feature lists hold it.
#pragma once

struct Point3d {
    double x;
    double y;
    double w;
};
