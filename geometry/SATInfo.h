// Spatial alignment of a frame to the reference camera: a 3 x 3 matrix applied to warp points and
// to the frame matrix while the alignment is switched on.
#pragma once

#include <cstdint>

#include "geometry/Matrix3.h"

class SATInfo {
  public:
    // (x, y, w) = M * (x, y, 1) when satFlag is set; otherwise unchanged.
    void SatTransformPoint(float& x, float& y, float& w) const;
    // m = M * m when satFlag is set; otherwise unchanged.
    void SatTransformMatrix(Matrix3& m) const;

    int32_t satFlag = 0;
    double timeStamp = 0.0;  // microseconds
    Matrix3 satMatrix = kIdentity3;
};
