// Linear constraints of the path-smoothing problem over x = (X block, Y block, Z block).
//
// Inequalities, 22 per window frame: the four crop corners moved by the stabilising correction
// (smoothed minus raw rotation, small-angle pinhole model) stay inside the frame's margins
// shifted by the OIS displacement, and each axis's correction stays within a fixed limit.
// Equalities pin the indexes just below the output range to the previous run's values.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "algo/CompressedColumns.h"
#include "algo/ConstraintsMatrix.h"
#include "algo/FrameConstraintInput.h"
#include "algo/FrameProcess.h"
#include "algo/GypArryDataTag.h"
#include "algo/NdimArray.h"
#include "data/GyroDataStruct.h"

constexpr int32_t kRowsPerFrame = 22;
constexpr int32_t kCornerRows = 4;
constexpr int32_t kLimitRows = 6;

class Restriction {
  public:
    Restriction() = default;
    virtual ~Restriction() = default;

    // out.matrix 22n x 3n, out.bound 1 x 22n; rows 22j .. 22j+21 belong to window index j.
    virtual void InequalityConstraints(ConstraintsMatrix& out, const GypArryDataTag& data,
                                       int32_t n);
    // out.matrix 3m x 3n, out.bound 1 x 3m, m = historyNum. All rows read 0 = 0 on a first run.
    virtual void EqualityConstraints(ConstraintsMatrix& out,
                                     const std::vector<GyroDataStruct>& pinned,
                                     const EISV3FrameProcess& frameProcess, int32_t runCount);
    // 22 x 3 coefficients (X, Y, Z of one frame) and 22 x 1 bounds of one frame.
    virtual void FrameInequality(ConstraintsMatrix& out, const FrameSizes& sizes,
                                 PixelPair oisFirstRow, PixelPair oisLastRow, PixelPair margins);
    virtual void LimitRows(kolm::NdimArray<double>& outMatrix, kolm::NdimArray<double>& outBound);
    virtual void CornerRows(double cx, double cy, kolm::NdimArray<double>& outMatrix,
                            kolm::NdimArray<double>& outBound, double focalLength, double marginX,
                            double marginY, double px, double py, double oisX, double oisY);

    // Shifts the block's bounds by its coefficients times the raw rotation: top corners by the
    // first-row rotation, bottom corners by the last-row rotation, limits by the middle-row one.
    static void AddRotationOffset(ConstraintsMatrix& block, const double startRot[3],
                                  const double endRot[3], const double midRot[3]);

    float Limit(int32_t axis) const { return m_limit[axis]; }

    // The constraint matrix A (inequality rows over `equality` rows) in compressed columns,
    // built without the dense 22n x 3n matrix; the same non-zeros as compressing the dense
    // InequalityConstraints result. outBound receives the inequality bounds (1 x 22n).
    void InequalityCompressed(CompressedColumns& outMatrix, kolm::NdimArray<double>& outBound,
                              const GypArryDataTag& data, int32_t n,
                              const ConstraintsMatrix& equality);

  protected:
    using CornerBuilder =
        std::function<void(const CornerInput& corner, kolm::NdimArray<double>& outMatrix,
                           kolm::NdimArray<double>& outBound)>;
    // 22 x 3 block of window index j before the rotation offset; the aligned variant overrides.
    virtual void BuildFrameBlock(ConstraintsMatrix& block, const GypArryDataTag& data, int32_t j,
                                 const FrameSizes& sizes, PixelPair oisFirstRow,
                                 PixelPair oisLastRow, PixelPair margins);
    // The frame block of FrameInequality with any corner-row builder.
    void FrameBlock(ConstraintsMatrix& out, const FrameSizes& sizes, PixelPair oisFirstRow,
                    PixelPair oisLastRow, PixelPair margins, const CornerBuilder& corners);
    // Every frame's block with its rotation offset, scattered into the dense out.
    void AssembleInequality(ConstraintsMatrix& out, const GypArryDataTag& data, int32_t n);
    // Frame j's 22 x 3 block and 22 x 1 bounds with the rotation offset applied.
    ConstraintsMatrix FrameBlockAt(const GypArryDataTag& data, int32_t j);

  private:
    float m_limit[3] = {1.0f, 1.0f, 1.0f};  // radians, per axis
};
