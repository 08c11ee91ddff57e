/*
 * Applies the alignment matrix to a point or, from the left, to another matrix, without dividing
 * by the resulting w.
 */
#include "geometry/SATInfo.h"

void SATInfo::SatTransformPoint(float& x, float& y, float& w) const {
    if (satFlag == 0) {
        return;
    }
    // Copies are needed because x is overwritten before y and w are computed.
    const double px = x;
    const double py = y;
    const Matrix3& m = satMatrix;
    x = static_cast<float>(m[0] * px + m[1] * py + m[2]);
    y = static_cast<float>(m[3] * px + m[4] * py + m[5]);
    w = static_cast<float>(m[6] * px + m[7] * py + m[8]);
}

void SATInfo::SatTransformMatrix(Matrix3& m) const {
    if (satFlag == 0) {
        return;
    }
    m = Multiply3(satMatrix, m);
}
