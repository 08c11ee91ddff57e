#include "algo/Optimization.h"

#include <algorithm>
#include <cmath>

#include "algo/DifferenceMatrix.h"

namespace {

// Keeps a constant axis from giving a zero range (and a zero total below).
constexpr double kRangeFloor = 1e-8;

// An empty path counts as one that does not move, so the sum of the three ranges stays above zero
// and can be divided by.
double AxisRange(const kolm::NdimArray<double>& path) {
    if (path.isEmpty()) {
        return kRangeFloor;
    }
    return std::fabs(path.max() - path.min()) + kRangeFloor;
}

// a_k of one axis from its own range, the sum of the other two ranges, the sum of all three
// and its interior extremum count plus one. The other axes' share is scaled by 1 / total, the
// axis's own share is a true quotient.
double WeightByMode(int32_t mode, double range, double otherRanges, double total, double count) {
    // With ranges 3, 1 and 0 (floor left aside) the total is 4. Mode 2 gives the first axis
    // (1/4)^2 = 0.0625 and the still axis 1, so the quieter axis is weighted more; mode 5 turns
    // this round, with (3/4)^2 = 0.5625 and about 0.
    double othersShare = otherRanges * (1.0 / total);
    double ownShare = range / total;
    switch (mode) {
        case 2:
            return othersShare * othersShare;
        case 3:
            return othersShare * othersShare * count;
        case 4:
            return ownShare * ownShare * count;
        case 5:
            return ownShare * ownShare;
        case 6:
            return count;
        // Modes without a case, the initial 0 among them, weight the three axes equally.
        default:
            return 1.0;
    }
}

}  // namespace

void Optimization::SetParams(const AlgoInfo* algoInfo) {
    if (algoInfo == nullptr) {
        return;
    }
    for (int32_t k = 0; k < 3; ++k) {
        m_weights[k] = algoInfo->path3D[k];
    }
    m_weightMode = static_cast<int32_t>(algoInfo->weightMode);
}

void Optimization::ComputeAxisWeights(const GypArryDataTag& rawPath, double outWeights[3]) {
    double range[3];
    double count[3];
    for (int32_t k = 0; k < 3; ++k) {
        range[k] = AxisRange(rawPath.midRot[k]);
        // The added one keeps an axis without extrema at factor 1; a count of 0 would wipe out its
        // whole cost in modes 3, 4 and 6.
        count[k] = static_cast<double>(rawPath.midRot[k].countExtrema() + 1);
    }
    double total = range[kAxisX] + range[kAxisY] + range[kAxisZ];
    double otherRanges[3] = {range[kAxisY] + range[kAxisZ], range[kAxisX] + range[kAxisZ],
                             range[kAxisX] + range[kAxisY]};
    for (int32_t k = 0; k < 3; ++k) {
        m_axisWeight[k] = WeightByMode(m_weightMode, range[k], otherRanges[k], total, count[k]);
        outWeights[k] = m_axisWeight[k];
    }
}

double Optimization::AxisEntry(int32_t axis, int32_t n, int32_t i, int32_t j) const {
    const AxisWeights& w = m_weights[axis];
    const double orderWeight[kMaxDifferenceOrder] = {w.w1, w.w2, w.w3, w.w4};
    // Same terms and order as wr I + w1 K1 + w2 K2 + w3 K3 + w4 K4 summed matrix-wise.
    double value = (i == j) ? static_cast<double>(w.wr) : 0.0;
    for (int32_t d = 1; d <= kMaxDifferenceOrder; ++d) {
        value += DifferenceEntry(d, n, i, j) * orderWeight[d - 1];
    }
    return value;
}

kolm::NdimArray<double> Optimization::AxisMatrix(int32_t axis, int32_t n) const {
    kolm::NdimArray<double> m = kolm::NdimArray<double>::zeros(n, n);
    if (m.isEmpty() || axis < 0 || axis > 2) {
        return m;
    }
    for (int32_t i = 0; i < n; ++i) {
        for (int32_t j = 0; j < n; ++j) {
            m(i, j) = AxisEntry(axis, n, i, j);
        }
    }
    return m;
}

kolm::NdimArray<double> Optimization::BuildAxisBlock(int32_t axis, int32_t n) {
    kolm::NdimArray<double> out = kolm::NdimArray<double>::zeros(3 * n, 3 * n);
    if (out.isEmpty() || axis < 0 || axis > 2) {
        return out;
    }
    kolm::NdimArray<double> m = AxisMatrix(axis, n);
    const int32_t offset = axis * n;
    for (int32_t i = 0; i < n; ++i) {
        for (int32_t j = 0; j < n; ++j) {
            // For n = 10 and axis 1, m(2, 3) lands at (12, 13). Entries outside the axis's own
            // block stay zero, so the axes do not influence each other.
            out(offset + i, offset + j) = m(i, j);
        }
    }
    return out;
}

kolm::NdimArray<double> Optimization::BuildSquareMatrix(const GypArryDataTag& rawPath,
                                                        const EISV3FrameProcess& frameProcess) {
    int32_t n = frameProcess.windowNum;
    kolm::NdimArray<double> blockX = BuildAxisBlock(kAxisX, n);
    kolm::NdimArray<double> blockY = BuildAxisBlock(kAxisY, n);
    kolm::NdimArray<double> blockZ = BuildAxisBlock(kAxisZ, n);
    double a[3];
    ComputeAxisWeights(rawPath, a);
    // The objective carries a factor 1/2, so P holds twice the weighted penalties.
    return ((blockX * a[kAxisX] + blockY * a[kAxisY]) + blockZ * a[kAxisZ]) * 2.0;
}

kolm::NdimArray<double> Optimization::BuildLinearMatrix(const GypArryDataTag& rawPath) {
    kolm::NdimArray<double> term[3];
    for (int32_t k = 0; k < 3; ++k) {
        // The pull a wr (x - raw)^2 expands to a wr x^2 - 2 a wr raw x plus a constant. With a =
        // wr = 1 and raw = 5, P has 2 and q has -10, which puts the minimum at x = 5; this holds
        // only if a is the weight used in P.
        term[k] = (rawPath.midRot[k] * m_axisWeight[k]) * static_cast<double>(m_weights[k].wr);
    }
    return kolm::NdimArray<double>::column_stack({term[kAxisX], term[kAxisY], term[kAxisZ]}) * -2.0;
}

CompressedColumns Optimization::BuildSquareUpperCompressed(const GypArryDataTag& rawPath,
                                                           const EISV3FrameProcess& frameProcess) {
    const int32_t n = frameProcess.windowNum > 0 ? frameProcess.windowNum : 0;
    double a[3];
    ComputeAxisWeights(rawPath, a);
    CompressedColumns out;
    out.rows = 3 * n;
    out.cols = 3 * n;
    out.colStart.assign(static_cast<size_t>(out.cols) + 1, 0);
    for (int32_t axis = 0; axis < 3; ++axis) {
        for (int32_t j = 0; j < n; ++j) {
            // Above the band every term is a zero product, which is never stored (a NaN from a
            // non-finite weight is not stored either).
            for (int32_t i = std::max(0, j - kMaxDifferenceOrder); i <= j; ++i) {
                // The dense sum adds exact zeros from the other two blocks: for a stored
                // (non-zero) entry the result is the same double.
                double value = (AxisEntry(axis, n, i, j) * a[axis]) * 2.0;
                if (IsStoredEntry(value)) {
                    out.values.push_back(value);
                    out.rowIndex.push_back(axis * n + i);
                }
            }
            out.colStart[axis * n + j + 1] = static_cast<CscIndex>(out.values.size());
        }
    }
    return out;
}
