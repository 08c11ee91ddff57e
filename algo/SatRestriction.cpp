/*
 * Builds the inequality rows that hold image corners within the crop margins after moving each
 * corner through its frame's 3 x 3 alignment matrix. The public entry leaves assembly to
 * AssembleInequality; BuildFrameBlock picks frame j's matrix and binds it into the callback given
 * to FrameBlock, and AlignedCornerRows does the arithmetic for one corner. The code here keeps no
 * state between calls.
 */
#include "algo/SatRestriction.h"

namespace {

const double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// The result points into data.satRecords or at the static identity, not at a copy, so it must not
// outlive the records. With 5 records, j = -1 and j = 5 both get the identity.
const double* AlignmentOf(const GypArryDataTag& data, int32_t j) {
    if (j < 0 || static_cast<size_t>(j) >= data.satRecords.size()) {
        return kIdentity;  // a frame without a record is taken as unaligned
    }
    return data.satRecords[j].matrix;
}

}  // namespace

void SatRestriction::InequalityConstraints(ConstraintsMatrix& out, const GypArryDataTag& data,
                                           int32_t n) {
    AssembleInequality(out, data, n);
}

void SatRestriction::BuildFrameBlock(ConstraintsMatrix& block, const GypArryDataTag& data,
                                     int32_t j, const FrameSizes& sizes, PixelPair oisFirstRow,
                                     PixelPair oisLastRow, PixelPair margins) {
    const double* g = AlignmentOf(data, j);
    FrameBlock(
        block, sizes, oisFirstRow, oisLastRow, margins,
        [g](const CornerInput& corner, kolm::NdimArray<double>& matrix,
            kolm::NdimArray<double>& bound) { AlignedCornerRows(corner, g, matrix, bound); });
}

void SatRestriction::AlignedCornerRows(const CornerInput& c, const double g[9],
                                       kolm::NdimArray<double>& outMatrix,
                                       kolm::NdimArray<double>& outBound) {
    outMatrix = kolm::NdimArray<double>::zeros(kCornerRows, 3);
    outBound = kolm::NdimArray<double>::zeros(kCornerRows, 1);
    const double f = c.focalLength;
    if (outMatrix.isEmpty() || outBound.isEmpty() || !ProjectsCorners(f)) {
        // No projection without a focal length: zero rows rather than infinities.
        if (!outBound.isEmpty()) {
            // These equal the bounds the full formula gives under an identity alignment; they are
            // written even when only the matrix came back empty.
            outBound(0, 0) = c.oisX + c.marginX;
            outBound(1, 0) = c.marginX - c.oisX;
            outBound(2, 0) = c.oisY + c.marginY;
            outBound(3, 0) = c.marginY - c.oisY;
        }
        return;
    }
    const double px = c.px, py = c.py, cx = c.cx, cy = c.cy;
    const double ox = c.oisX, oy = c.oisY, ax = c.marginX, ay = c.marginY;
    // The corner mapped through the alignment, Q its homogeneous component.
    const double U = g[0] * px + g[1] * py + g[2];
    const double V = g[3] * px + g[4] * py + g[5];
    const double Q = g[6] * px + g[7] * py + g[8];
    const double dy = cy - oy;
    const double dx = cx - ox;
    const double f2 = f * f;
    // Rows 0 and 1 limit x from its two sides, rows 2 and 3 limit y. Q stays a factor instead of a
    // divisor, so Q = 0 yields no infinity. Under the identity U = px and Q = 1, so px cancels:
    // oisX = 2 and marginX = 50 give bounds 52 and 48.
    const double rows[kCornerRows][4] = {
        {Q * dy * (cx - px + ax) + V * (px - cx - ax),
         Q * (dx * (px - cx - ax) - f2) + U * (cx - px + ax), f * (V - Q * dy),
         f * (Q * (ax - px + ox) + U)},
        {Q * dy * (px - cx + ax) + V * (cx - px - ax),
         Q * (dx * (cx - px - ax) + f2) + U * (px - cx + ax), f * (Q * dy - V),
         f * (Q * (px + ax - ox) - U)},
        {Q * (dy * (cy - py + ay) + f2) + V * (py - cy - ay),
         Q * dx * (py - cy - ay) + U * (cy - py + ay), f * (Q * dx - U),
         f * (Q * (ay - py + oy) + V)},
        {Q * (dy * (py - cy + ay) - f2) + V * (cy - py - ay),
         Q * dx * (cy - py - ay) + U * (py - cy + ay), f * (U - Q * dx),
         f * (Q * (py + ay - oy) - V)},
    };
    for (int32_t r = 0; r < kCornerRows; ++r) {
        for (int32_t k = 0; k < 3; ++k) {
            outMatrix(r, k) = rows[r][k] / f;
        }
        outBound(r, 0) = rows[r][3] / f;
    }
}
