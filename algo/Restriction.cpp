/*
 * Builds the linear constraints of the smoothing problem: 22 inequality rows A x <= b per frame,
 * and equality rows that join this window to the previous one. FrameBlockAt makes a frame's block
 * in two steps, first coefficients and bounds for the correction alone, then an offset of the
 * bounds by the raw rotation. The dense and the compressed builder both go through it, so they
 * work from the same values. AddRotationOffset relies on the row order set in FrameBlock.
 */
#include "algo/Restriction.h"

#include "common/base/TimedBlock.h"

namespace {

// Index j of a 1 x n window row, or 0 when the row is empty or shorter than j + 1.
template <typename T>
T ReadAt(const kolm::NdimArray<T>& row, int32_t j) {
    // A negative j needs its own test: -1 would wrap to 0 after the cast and the + 1, and so pass
    // the size check.
    if (row.isEmpty() || j < 0 || row.size() < static_cast<uint32_t>(j) + 1) {
        return T{};
    }
    return row.data()[j];
}

void ReadTriple(const kolm::NdimArray<double> (&axes)[3], int32_t j, double out[3]) {
    for (int32_t k = 0; k < 3; ++k) {
        out[k] = ReadAt(axes[k], j);
    }
}

FrameSizes ReadSizes(const GypArryDataTag& data, int32_t j) {
    return FrameSizes{ReadAt(data.inWidth, j), ReadAt(data.inHeight, j), ReadAt(data.cropWidth, j),
                      ReadAt(data.cropHeight, j), ReadAt(data.focalLength, j)};
}

// Margins travel as single-precision values and are widened back to double.
PixelPair ReadMargins(const GypArryDataTag& data, int32_t j) {
    float marginX = static_cast<float>(ReadAt(data.padX, j));
    float marginY = static_cast<float>(ReadAt(data.padY, j));
    return PixelPair{marginX, marginY};
}

// Scatters one frame's 22 x 3 coefficients into columns j, n + j and 2n + j.
void ScatterBlock(kolm::NdimArray<double>& matrix, const kolm::NdimArray<double>& block, int32_t j,
                  int32_t n) {
    if (matrix.isEmpty() || block.rows() != kRowsPerFrame || block.cols() != 3) {
        return;  // a failed block leaves its rows at zero; a failed matrix takes nothing
    }
    for (int32_t r = 0; r < kRowsPerFrame; ++r) {
        double* row = matrix.begin(kRowsPerFrame * j + r);
        for (int32_t k = 0; k < 3; ++k) {
            // Each block column goes to its axis's own run of n columns: for n = 5 and j = 2, X, Y
            // and Z land in columns 2, 7 and 12 of rows 44 to 65.
            row[k * n + j] = block(r, k);
        }
    }
}

}  // namespace

void Restriction::AssembleInequality(ConstraintsMatrix& out, const GypArryDataTag& data,
                                     int32_t n) {
    out.matrix.resizeFast({kRowsPerFrame * n, 3 * n});
    out.bound = kolm::NdimArray<double>();
    for (int32_t j = 0; j < n; ++j) {
        ConstraintsMatrix block = FrameBlockAt(data, j);
        ScatterBlock(out.matrix, block.matrix, j, n);
        out.bound = kolm::NdimArray<double>::append(out.bound, block.bound, 0);
    }
}

// BuildFrameBlock is virtual, so a subclass can change the coefficients, but the offset applied
// afterwards still expects 16 corner rows followed by 6 limit rows.
ConstraintsMatrix Restriction::FrameBlockAt(const GypArryDataTag& data, int32_t j) {
    PixelPair oisFirst{ReadAt(data.oisStart[kAxisX], j), ReadAt(data.oisStart[kAxisY], j)};
    PixelPair oisLast{ReadAt(data.oisEnd[kAxisX], j), ReadAt(data.oisEnd[kAxisY], j)};
    double startRot[3], endRot[3], midRot[3];
    ReadTriple(data.startRot, j, startRot);
    ReadTriple(data.endRot, j, endRot);
    ReadTriple(data.midRot, j, midRot);
    ConstraintsMatrix block;
    BuildFrameBlock(block, data, j, ReadSizes(data, j), oisFirst, oisLast, ReadMargins(data, j));
    AddRotationOffset(block, startRot, endRot, midRot);
    return block;
}

void Restriction::BuildFrameBlock(ConstraintsMatrix& block, const GypArryDataTag&, int32_t,
                                  const FrameSizes& sizes, PixelPair oisFirstRow,
                                  PixelPair oisLastRow, PixelPair margins) {
    FrameInequality(block, sizes, oisFirstRow, oisLastRow, margins);
}

void Restriction::InequalityConstraints(ConstraintsMatrix& out, const GypArryDataTag& data,
                                        int32_t n) {
    EIS_TIMED_BLOCK(timer, "LoopInequalityConstraints");
    AssembleInequality(out, data, n);
}

void Restriction::InequalityCompressed(CompressedColumns& outMatrix,
                                       kolm::NdimArray<double>& outBound,
                                       const GypArryDataTag& data, int32_t n,
                                       const ConstraintsMatrix& equality) {
    std::vector<ConstraintsMatrix> blocks;
    blocks.reserve(n > 0 ? static_cast<size_t>(n) : 0);
    outBound = kolm::NdimArray<double>();
    {
        // The frame loop keeps the timing line of the dense builder.
        TimedBlock timer("InequalityConstraints", __LINE__, "LoopInequalityConstraints");
        // The blocks are kept because the bounds are needed frame by frame but the matrix column
        // by column; each block is read again for its X, Y and Z column.
        for (int32_t j = 0; j < n; ++j) {
            blocks.push_back(FrameBlockAt(data, j));
            outBound = kolm::NdimArray<double>::append(outBound, blocks.back().bound, 0);
        }
    }
    const int32_t inequalityRows = kRowsPerFrame * (n > 0 ? n : 0);
    const bool withEquality = !equality.matrix.isEmpty() && equality.matrix.cols() == 3 * n;
    outMatrix = CompressedColumns();
    outMatrix.rows = inequalityRows + (withEquality ? equality.matrix.rows() : 0);
    outMatrix.cols = 3 * (n > 0 ? n : 0);
    outMatrix.colStart.assign(static_cast<size_t>(outMatrix.cols) + 1, 0);
    for (int32_t c = 0; c < outMatrix.cols; ++c) {
        // Undoes the column order: with n = 5, column 7 is axis 1 (Y) of frame 2. With n <= 0
        // there are no columns, so the division is not reached.
        const int32_t axis = c / n;
        const int32_t j = c % n;
        const kolm::NdimArray<double>& block = blocks[j].matrix;
        if (block.rows() == kRowsPerFrame && block.cols() == 3) {
            for (int32_t r = 0; r < kRowsPerFrame; ++r) {
                double value = block.data()[r * 3 + axis];
                if (IsStoredEntry(value)) {
                    outMatrix.values.push_back(value);
                    outMatrix.rowIndex.push_back(kRowsPerFrame * j + r);
                }
            }
        }
        // Equality rows are numbered from inequalityRows and come after the frame's own rows, so
        // row indexes rise within a column.
        for (int32_t r = 0; withEquality && r < equality.matrix.rows(); ++r) {
            double value = equality.matrix.data()[static_cast<size_t>(r) * outMatrix.cols + c];
            if (IsStoredEntry(value)) {
                outMatrix.values.push_back(value);
                outMatrix.rowIndex.push_back(inequalityRows + r);
            }
        }
        outMatrix.colStart[c + 1] = static_cast<CscIndex>(outMatrix.values.size());
    }
}

void Restriction::FrameInequality(ConstraintsMatrix& out, const FrameSizes& sizes,
                                  PixelPair oisFirstRow, PixelPair oisLastRow, PixelPair margins) {
    FrameBlock(out, sizes, oisFirstRow, oisLastRow, margins,
               [this](const CornerInput& c, kolm::NdimArray<double>& matrix,
                      kolm::NdimArray<double>& bound) {
                   CornerRows(c.cx, c.cy, matrix, bound, c.focalLength, c.marginX, c.marginY, c.px,
                              c.py, c.oisX, c.oisY);
               });
}

void Restriction::FrameBlock(ConstraintsMatrix& out, const FrameSizes& sizes, PixelPair oisFirstRow,
                             PixelPair oisLastRow, PixelPair margins,
                             const CornerBuilder& corners) {
    // With inWidth 4000 and cropWidth 3200, mx is 400 and the crop corners lie at x = 400 and
    // 3600. An odd difference loses its half pixel, and the centre is cut to a whole pixel too:
    // width 101 gives cx = 50.
    int32_t mx = (sizes.inWidth - sizes.cropWidth) / 2;
    int32_t my = (sizes.inHeight - sizes.cropHeight) / 2;
    double cx = static_cast<int32_t>(static_cast<float>(sizes.inWidth) * 0.5f);
    double cy = static_cast<int32_t>(static_cast<float>(sizes.inHeight) * 0.5f);
    double w = sizes.inWidth;
    double h = sizes.inHeight;
    struct Corner {
        double px;
        double py;
        PixelPair ois;
    };
    // Top corners lie on the first crop row, bottom corners on the last one.
    const Corner order[4] = {{static_cast<double>(mx), static_cast<double>(my), oisFirstRow},
                             {w - mx, static_cast<double>(my), oisFirstRow},
                             {w - mx, h - my, oisLastRow},
                             {static_cast<double>(mx), h - my, oisLastRow}};
    kolm::NdimArray<double> matrices[5];
    kolm::NdimArray<double> bounds[5];
    for (int32_t c = 0; c < 4; ++c) {
        CornerInput input{cx,          cy,          sizes.focalLength, margins.x,     margins.y,
                          order[c].px, order[c].py, order[c].ois.x,    order[c].ois.y};
        corners(input, matrices[c], bounds[c]);
    }
    LimitRows(matrices[4], bounds[4]);
    // Rows 0 to 7 hold the two top corners, 8 to 15 the bottom ones and 16 to 21 the limits.
    // AddRotationOffset slices by these positions, so another order here would pair rows with the
    // wrong raw rotation.
    out.matrix = kolm::NdimArray<double>::row_stack(
        {matrices[0], matrices[1], matrices[2], matrices[3], matrices[4]});
    out.bound =
        kolm::NdimArray<double>::row_stack({bounds[0], bounds[1], bounds[2], bounds[3], bounds[4]});
}

// Makes the corner's shift linear. A small rotation (rx, ry, rz) moves the corner to a numerator
// over the depth factor 1 - u * rx - v * ry; multiplying each margin test by that factor, positive
// for small angles, leaves only terms linear in the rotation. Rows 0 and 1 hold the horizontal
// shift at or above -marginX and at or below marginX, rows 2 and 3 do the same vertically.
void Restriction::CornerRows(double cx, double cy, kolm::NdimArray<double>& outMatrix,
                             kolm::NdimArray<double>& outBound, double focalLength, double marginX,
                             double marginY, double px, double py, double oisX, double oisY) {
    const double f = focalLength;
    const double ax = marginX;
    const double ay = marginY;
    outMatrix = kolm::NdimArray<double>::zeros(kCornerRows, 3);
    outBound = kolm::NdimArray<double>(kCornerRows, 1);
    if (outMatrix.isEmpty() || outBound.isEmpty()) {
        return;
    }
    // The OIS shift takes margin from one side and gives it to the other: marginX 10 and oisX 3
    // give the bounds 13 and 7. They are written before the focal length test because its early
    // return must still leave filled bounds.
    outBound(0, 0) = oisX + ax;
    outBound(1, 0) = ax - oisX;
    outBound(2, 0) = oisY + ay;
    outBound(3, 0) = ay - oisY;
    // Without a usable focal length the corner cannot be projected: the rows keep zero
    // coefficients (0 <= margin) instead of handing infinities to the solver.
    if (!ProjectsCorners(f)) {
        return;
    }
    const double u = (cy - oisY - py) / f;
    const double v = (oisX - cx + px) / f;
    // For a corner level with the centre and 100 pixels to its right, with f 1000, marginX 10 and
    // no OIS shift, u is 0 and v is 0.1: row 0 reads -1009 * ry <= 10 and row 1 reads 1011 * ry <=
    // 10.
    const double coefficients[kCornerRows][3] = {
        {u * (cx - px + ax), v * (cx - px + ax) - f, py - cy + oisY},
        {u * (px - cx + ax), f + v * (px - cx + ax), cy - oisY - py},
        {f + u * (cy - py + ay), v * (cy - py + ay), cx - px - oisX},
        {-f + u * (py - cy + ay), v * (py - cy + ay), oisX - cx + px},
    };
    for (int32_t r = 0; r < kCornerRows; ++r) {
        for (int32_t k = 0; k < 3; ++k) {
            outMatrix(r, k) = coefficients[r][k];
        }
    }
}

void Restriction::LimitRows(kolm::NdimArray<double>& outMatrix, kolm::NdimArray<double>& outBound) {
    outMatrix = kolm::NdimArray<double>::zeros(kLimitRows, 3);
    outBound = kolm::NdimArray<double>(kLimitRows, 1);
    if (outMatrix.isEmpty() || outBound.isEmpty()) {
        return;
    }
    // The rows x <= limit and -x <= limit together bound the size of the correction in both
    // directions.
    for (int32_t k = 0; k < 3; ++k) {
        outMatrix(k, k) = 1.0;
        outMatrix(3 + k, k) = -1.0;
        outBound(k, 0) = m_limit[k];
        outBound(3 + k, 0) = m_limit[k];
    }
}

// Restates the constraints for the smoothed rotation instead of the correction: A (x - raw) <= b
// is the same as A x <= b + A raw. With limit 1 and a raw middle rotation of 0.2 about X, the
// limit rows become x <= 1.2 and -x <= 0.8, so x may run from -0.8 to 1.2. The bounds are changed
// in place, so a second call on the same block would shift them twice.
void Restriction::AddRotationOffset(ConstraintsMatrix& block, const double startRot[3],
                                    const double endRot[3], const double midRot[3]) {
    using Array = kolm::NdimArray<double>;
    // Views over the caller's triples; dot only reads them.
    double s[3] = {startRot[0], startRot[1], startRot[2]};
    double e[3] = {endRot[0], endRot[1], endRot[2]};
    double m[3] = {midRot[0], midRot[1], midRot[2]};
    Array top = Array::dot(block.matrix.slice({0, 8, 1}, {0, 3, 1}), Array::view(s, {3, 1}));
    Array bottom = Array::dot(block.matrix.slice({8, 16, 1}, {0, 3, 1}), Array::view(e, {3, 1}));
    Array limits = Array::dot(block.matrix.slice({16, 22, 1}, {0, 3, 1}), Array::view(m, {3, 1}));
    block.bound = block.bound + Array::row_stack({top, bottom, limits});
}

void Restriction::EqualityConstraints(ConstraintsMatrix& out,
                                      const std::vector<GyroDataStruct>& pinned,
                                      const EISV3FrameProcess& frameProcess, int32_t runCount) {
    const int32_t m = frameProcess.historyNum;
    const int32_t n = frameProcess.windowNum;
    // The zero rows stay in place on a first run, so the number of rows does not depend on
    // runCount.
    out.matrix = kolm::NdimArray<double>::zeros(3 * m, 3 * n);
    out.bound = kolm::NdimArray<double>::zeros(1, 3 * m);
    if (runCount == 0 || out.matrix.isEmpty()) {
        return;  // first run: nothing to join, the rows read 0 = 0
    }
    // Pinned record r of the previous run lands on window index i0 + r of this one.
    const int32_t i0 = frameProcess.horizonNum - m;
    kolm::NdimArray<double> axisRows[3] = {kolm::NdimArray<double>::zeros(1, m),
                                           kolm::NdimArray<double>::zeros(1, m),
                                           kolm::NdimArray<double>::zeros(1, m)};
    for (int32_t r = 0; r < m; ++r) {
        int32_t index = i0 + r;
        // A pin outside the window would land on a wrong column, a missing record would pin
        // to zero: such rows stay 0 = 0.
        if (index < 0 || index >= n || static_cast<size_t>(r) >= pinned.size()) {
            continue;
        }
        for (int32_t k = 0; k < 3; ++k) {
            // With horizonNum 10, historyNum 3 and windowNum 30, record 1 has index 8; its Y value
            // takes row 3 + 1 = 4 and column 30 + 8 = 38.
            out.matrix(k * m + r, k * n + index) = 1.0;
        }
        axisRows[kAxisX](0, r) = pinned[r].x;
        axisRows[kAxisY](0, r) = pinned[r].y;
        axisRows[kAxisZ](0, r) = pinned[r].z;
    }
    // Joining the axes in X, Y, Z order puts each value at entry k * m + r, the row its
    // coefficient was given above.
    out.bound = kolm::NdimArray<double>::column_stack(
        {axisRows[kAxisX], axisRows[kAxisY], axisRows[kAxisZ]});
}
