// Quadratic objective (1/2) x^T P x + q^T x of one axis of the digital path: the smoothed
// translation x (n values) is pulled towards the measured feature path and penalised for its
// first to third differences.
#pragma once

#include <cstdint>

#include "algo/AlgoInfo.h"
#include "algo/AxisWeights.h"
#include "algo/NdimArray.h"

class OptimizationDigital {
  public:
    OptimizationDigital() = default;
    virtual ~OptimizationDigital() = default;

    // Takes the feature path's weights (the record's last five floats); a null record keeps the
    // current ones.
    virtual void SetParams(const AlgoInfo* algoInfo);
    // n x n: 2 (wr I + w1 K1 + w2 K2 + w3 K3); the fourth-difference weight is not used. Shared
    // by both axes.
    virtual kolm::NdimArray<double> BuildSquareMatrix(int32_t n);
    // 1 x n: -2 wr times the measured path, the factor formed in single precision.
    virtual kolm::NdimArray<double> BuildLinearMatrix(const kolm::NdimArray<double>& path);

    const AxisWeights& Weights() const { return m_weights; }

  private:
    AxisWeights m_weights{};
};
