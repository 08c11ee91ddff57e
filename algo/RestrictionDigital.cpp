/*
 * Builds the constraints for smoothing a single axis of n values. The inequalities give each value
 * a corridor around the path, and the equalities tie the values just below the horizon to pinned
 * ones. Both methods replace the matrix and bound in out, so nothing of an earlier call remains.
 */
#include "algo/RestrictionDigital.h"

#include <cstddef>

namespace {

double At(const kolm::NdimArray<double>& row, int32_t i) {
    return !row.isEmpty() && i >= 0 && static_cast<uint32_t>(i) < row.size() ? row.data()[i] : 0.0;
}

}  // namespace

void RestrictionDigital::InequalityConstraints(ConstraintsMatrix& out,
                                               const kolm::NdimArray<double>& low,
                                               const kolm::NdimArray<double>& high,
                                               const kolm::NdimArray<double>& path, int32_t n) {
    if (n <= 0) {
        out = ConstraintsMatrix{};
        return;
    }
    const int32_t count = n;
    out.matrix = kolm::NdimArray<double>::zeros(2 * count, count);
    out.bound = kolm::NdimArray<double>::zeros(1, 2 * count);
    if (out.matrix.isEmpty() || out.bound.isEmpty()) {
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        // Rows come in pairs, upper side first. With path 5, low 2 and high 3 they read x <= 8 and
        // -x <= -3, so x stays within 3 to 8; a missing path, low or high value counts as 0.
        out.matrix(2 * i, i) = 1.0;
        out.bound(0, 2 * i) = At(path, i) + At(high, i);
        out.matrix(2 * i + 1, i) = -1.0;
        out.bound(0, 2 * i + 1) = At(low, i) - At(path, i);
    }
}

void RestrictionDigital::EqualityConstraints(ConstraintsMatrix& out,
                                             const std::vector<double>& pinned,
                                             const EISV3FrameProcess& frameProcess,
                                             int32_t runCount) {
    const int32_t n = frameProcess.windowNum > 0 ? frameProcess.windowNum : 0;
    const int32_t rows = frameProcess.historyNum > 0 ? frameProcess.historyNum : 0;
    if (rows == 0 || n == 0) {
        out = ConstraintsMatrix{};  // nothing pinned
        return;
    }
    out.matrix = kolm::NdimArray<double>::zeros(rows, n);
    out.bound = kolm::NdimArray<double>::zeros(1, rows);
    if (runCount == 0 || out.matrix.isEmpty() || out.bound.isEmpty()) {
        return;
    }
    const int32_t first = frameProcess.horizonNum - frameProcess.historyNum;
    // With horizonNum 6 and historyNum 2, the records go to columns 4 and 5. A row without a
    // record, or with a column outside the window, keeps reading 0 = 0.
    for (int32_t r = 0; r < rows && static_cast<size_t>(r) < pinned.size(); ++r) {
        const int32_t column = first + r;
        if (column < 0 || column >= n) {
            continue;
        }
        out.matrix(r, column) = 1.0;
        out.bound(0, r) = pinned[static_cast<size_t>(r)];
    }
}
