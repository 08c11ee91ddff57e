// Quadratic objective (1/2) x^T P x + q^T x of the path-smoothing problem.
//
// x holds the smoothed path of the window: X values of indexes 0..n-1, then Y, then Z. Each
// axis is pulled towards the raw path and penalised for its first to fourth differences, scaled
// by an adaptive per-axis weight drawn from how much the raw path moves and oscillates.
#pragma once

#include <cstdint>

#include "algo/AlgoInfo.h"
#include "algo/AxisWeights.h"
#include "algo/CompressedColumns.h"
#include "algo/FrameProcess.h"
#include "algo/GypArryDataTag.h"
#include "algo/NdimArray.h"

class Optimization {
  public:
    Optimization() = default;
    virtual ~Optimization() = default;

    // Takes the three axes' weights and the weight mode; a null record keeps the current ones.
    virtual void SetParams(const AlgoInfo* algoInfo);
    // 3n x 3n, n = windowNum. Also refreshes the axis weights read by BuildLinearMatrix.
    virtual kolm::NdimArray<double> BuildSquareMatrix(const GypArryDataTag& rawPath,
                                                      const EISV3FrameProcess& frameProcess);
    // 1 x 3n row.
    virtual kolm::NdimArray<double> BuildLinearMatrix(const GypArryDataTag& rawPath);
    virtual void ComputeAxisWeights(const GypArryDataTag& rawPath, double outWeights[3]);
    // 3n x 3n zero matrix holding axis k's block wr I + w1 K1 + w2 K2 + w3 K3 + w4 K4.
    virtual kolm::NdimArray<double> BuildAxisBlock(int32_t axis, int32_t n);

    // Upper triangle of P in compressed columns, built over its band only (each axis block is a
    // band of half-width kMaxDifferenceOrder), without dense matrices; the same non-zeros as
    // compressing BuildSquareMatrix. Refreshes the axis weights too.
    CompressedColumns BuildSquareUpperCompressed(const GypArryDataTag& rawPath,
                                                 const EISV3FrameProcess& frameProcess);

    const AxisWeights& Weights(int32_t axis) const { return m_weights[axis]; }
    int32_t WeightMode() const { return m_weightMode; }
    double AxisWeight(int32_t axis) const { return m_axisWeight[axis]; }

  private:
    // n x n block of one axis: wr I + w1 K1 + w2 K2 + w3 K3 + w4 K4.
    kolm::NdimArray<double> AxisMatrix(int32_t axis, int32_t n) const;
    // Its entry (i, j); 0 outside the band |i - j| <= kMaxDifferenceOrder.
    double AxisEntry(int32_t axis, int32_t n, int32_t i, int32_t j) const;

    AxisWeights m_weights[3] = {};
    int32_t m_weightMode = 0;
    double m_axisWeight[3] = {1.0, 1.0, 1.0};
};
