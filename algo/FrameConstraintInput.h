// Per-frame inputs of the crop-corner constraints, read from one index of the window arrays.
#pragma once

#include <cmath>
#include <cstdint>

struct FrameSizes {
    int32_t inWidth;   // W, pixels
    int32_t inHeight;  // H, pixels
    int32_t cropWidth;
    int32_t cropHeight;
    double focalLength;  // pixels
};

// An OIS lens shift (pixels) or a margin pair (pixels).
struct PixelPair {
    double x;
    double y;
};

// Point of one crop corner and the OIS shift of the crop row it lies on.
struct CornerInput {
    double cx;  // image centre, whole pixels
    double cy;
    double focalLength;
    double marginX;
    double marginY;
    double px;  // corner, pixels from the image origin
    double py;
    double oisX;
    double oisY;
};

// The corner rows divide by the focal length: without a non-zero finite one they would hand
// infinities or NaN to the solver.
inline bool ProjectsCorners(double focalLength) {
    return focalLength != 0.0 && std::isfinite(focalLength);
}
