#include "algo/OptimizationDigital.h"

#include "algo/DifferenceMatrix.h"

#include <algorithm>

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
    // The band |i - j| <= kDigitalOrders only: beyond it every term is a zero product, and the
    // solver's compression stores no zero (nor a NaN of a non-finite weight).
    for (int32_t i = 0; i < n; ++i) {
        const int32_t last = std::min(n - 1, i + kDigitalOrders);
        for (int32_t j = std::max(0, i - kDigitalOrders); j <= last; ++j) {
            double value = (i == j) ? static_cast<double>(m_weights.wr) : 0.0;
            for (int32_t d = 1; d <= kDigitalOrders; ++d) {
                value += DifferenceEntry(d, n, i, j) * orderWeight[d - 1];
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
