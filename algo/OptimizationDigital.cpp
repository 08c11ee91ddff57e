/*
 * Builds P and q for one axis of the digital path from a single set of weights. P depends only on
 * the weights and n, while the measured path enters through q alone. Both must use the same wr, or
 * the minimum moves off the path.
 */
#include "algo/OptimizationDigital.h"

#include "algo/DifferenceMatrix.h"

namespace {

constexpr int32_t kDigitalOrders = 3;  // first to third differences

}  // namespace

void OptimizationDigital::SetParams(const AlgoInfo* algoInfo) {
    if (algoInfo != nullptr) {
        m_weights = algoInfo->path5D;
    }
}

kolm::NdimArray<double> OptimizationDigital::BuildSquareMatrix(int32_t n) {
    kolm::NdimArray<double> p = kolm::NdimArray<double>::zeros(n, n);
    if (p.isEmpty()) {
        return p;
    }
    const double orderWeight[kDigitalOrders] = {m_weights.w1, m_weights.w2, m_weights.w3};
    kolm::NdimArray<double> k[kDigitalOrders];
    for (int32_t d = 1; d <= kDigitalOrders; ++d) {
        k[d - 1] = DifferenceMatrix(d, n);
    }
    for (int32_t i = 0; i < n; ++i) {
        for (int32_t j = 0; j < n; ++j) {
            double value = (i == j) ? static_cast<double>(m_weights.wr) : 0.0;
            for (int32_t d = 0; d < kDigitalOrders; ++d) {
                // An order whose matrix is empty adds nothing, and the other orders still count.
                if (!k[d].isEmpty()) {
                    value += k[d](i, j) * orderWeight[d];
                }
            }
            p(i, j) = 2.0 * value;
        }
    }
    return p;
}

kolm::NdimArray<double> OptimizationDigital::BuildLinearMatrix(
    const kolm::NdimArray<double>& path) {
    // Doubling a float is exact short of overflow, so this factor matches the 2 wr in P.
    const float factor = -2.0f * m_weights.wr;
    return path * static_cast<double>(factor);
}
