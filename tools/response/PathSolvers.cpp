/*
 * Adapts two quadratic-programming solvers to the call that the sliding window makes for each run.
 * A call builds the cost from the weights and the raw window, ties the path to the pins kept by
 * the previous call through equality rows, solves, and saves new pins. Calls on one object must
 * therefore follow stream order, and a new stream needs a new object. The gyro variant solves
 * three axes as one problem, the feature variant two axes in turn.
 */
#include "tools/response/PathSolvers.h"

#include <algorithm>

#include "algo/ConstraintsMatrix.h"
#include "algo/GypArryDataTag.h"
#include "algo/NdimArray.h"

namespace Response {
namespace {

// The core's weight mode (an adaptive per-axis scale, which cancels when no inequality binds).
constexpr float kCoreWeightMode = 6.0f;
constexpr int32_t kSolved = 1;

kolm::NdimArray<double> RowOf(const std::vector<double>& values) {
    kolm::NdimArray<double> row =
        kolm::NdimArray<double>::zeros(1, static_cast<int32_t>(values.size()));
    if (!row.isEmpty()) {
        std::copy(values.begin(), values.end(), row.data());
    }
    return row;
}

// Gives 0.0 for an empty row or an index outside it, so callers need no range check of their own.
double At(const kolm::NdimArray<double>& row, int32_t i) {
    return !row.isEmpty() && i >= 0 && static_cast<uint32_t>(i) < row.size() ? row.data()[i] : 0.0;
}

void CountUnsolved(int32_t status, int32_t* unsolved) {
    if (status != kSolved && unsolved != nullptr) {
        ++*unsolved;
    }
}

}  // namespace

GyroPathSolve::GyroPathSolve(const AxisWeights weights[3], const EISV3FrameProcess& plan,
                             int32_t* unsolved)
    : m_plan(plan), m_unsolved(unsolved) {
    std::copy(weights, weights + 3, m_info.path3D);
    for (AxisWeights& axis : m_info.path3D) {
        axis.w4 = 0.0f;  // as the core supplies them
    }
    m_info.weightMode = kCoreWeightMode;
    m_optimization.SetParams(&m_info);
}

std::vector<std::vector<double>> GyroPathSolve::operator()(
    const std::vector<std::vector<double>>& raw, int32_t runCount) {
    const int32_t n = m_plan.windowNum;
    if (raw.size() < 3) {
        return raw;  // the gyro path has three axes
    }
    GypArryDataTag window;
    for (int32_t axis = 0; axis < 3; ++axis) {
        window.midRot[axis] = RowOf(raw[axis]);
    }
    const kolm::NdimArray<double> P = m_optimization.BuildSquareMatrix(window, m_plan);
    const kolm::NdimArray<double> q = m_optimization.BuildLinearMatrix(window);
    ConstraintsMatrix equality;
    m_restriction.EqualityConstraints(equality, m_pinned, m_plan, runCount);
    // The default-constructed matrix stands where the inequality rows would go, so only the
    // equality rows constrain the path.
    OsqpProblem problem = OsqpProblem::FromDense(P, q, ConstraintsMatrix{}, equality);
    int32_t status = kSolved;
    const kolm::NdimArray<double> x =
        m_solver.OsqpRun(problem, m_plan, runCount, window, status, PanningFlags{});
    CountUnsolved(status, m_unsolved);
    KeepPins(x);
    std::vector<std::vector<double>> out(3, std::vector<double>(n, 0.0));
    for (int32_t axis = 0; axis < 3; ++axis) {
        for (int32_t k = 0; k < n; ++k) {
            // The solution is one row with the axes end to end: for n = 45, sample 2 of Y is at 1
            // * 45 + 2 = 47.
            out[axis][k] = At(x, axis * n + k);
        }
    }
    return out;
}

// The values the next run must reproduce, as the stream keeps them.
void GyroPathSolve::KeepPins(const kolm::NdimArray<double>& x) {
    m_pinned.clear();
    const int32_t n = m_plan.windowNum;
    // The window moves on by calStep slots before the next run, so the pinned samples end up just
    // before the next horizon. With horizonNum 40, calStep 3 and historyNum 2, first is 41;
    // samples 41 and 42 become 38 and 39 in the next window.
    const int32_t first = m_plan.horizonNum + std::max(m_plan.calStep, 1) - m_plan.historyNum;
    for (int32_t r = 0; r < m_plan.historyNum && first + r < n; ++r) {
        GyroDataStruct pin;
        const int32_t k = first + r;
        // An index before the window keeps a default pin, so the pins after it hold their position
        // in the list.
        if (k >= 0) {
            pin.x = At(x, k);
            pin.y = At(x, n + k);
            pin.z = At(x, 2 * n + k);
        }
        m_pinned.push_back(pin);
    }
}

FeaturePathSolve::FeaturePathSolve(const AxisWeights& weights, const EISV3FrameProcess& plan,
                                   int32_t* unsolved)
    : m_plan(plan), m_unsolved(unsolved) {
    m_info.path5D = weights;
    m_optimization.SetParams(&m_info);
}

std::vector<std::vector<double>> FeaturePathSolve::operator()(
    const std::vector<std::vector<double>>& raw, int32_t runCount) {
    const int32_t n = m_plan.windowNum;
    // The matrix depends on the window size and the weights but not on the samples, so both axes
    // share it.
    const kolm::NdimArray<double> P = m_optimization.BuildSquareMatrix(n);
    // Starting from the raw window provides the fallback for an axis without a solution and passes
    // any axis beyond the second through unchanged.
    std::vector<std::vector<double>> out = raw;
    for (size_t axis = 0; axis < 2 && axis < raw.size(); ++axis) {
        const kolm::NdimArray<double> q = m_optimization.BuildLinearMatrix(RowOf(raw[axis]));
        ConstraintsMatrix equality;
        m_restriction.EqualityConstraints(equality, m_pinned[axis], m_plan, runCount);
        int32_t status = kSolved;
        const kolm::NdimArray<double> x =
            m_solver.OsqpRunDig(P, q, ConstraintsMatrix{}, equality, m_plan, status);
        CountUnsolved(status, m_unsolved);
        if (!x.isEmpty()) {  // without a solution the stream keeps the measured path
            for (int32_t k = 0; k < n; ++k) {
                out[axis][k] = At(x, k);
            }
        }
        // The new pins are taken from out, not x, so after a run without a solution the next one
        // is tied to the measured values returned here.
        m_pinned[axis].clear();
        const int32_t first = m_plan.horizonNum + m_plan.calStep - m_plan.historyNum;
        for (int32_t r = 0; r < m_plan.historyNum && first + r < n; ++r) {
            m_pinned[axis].push_back(first + r >= 0 ? out[axis][first + r] : 0.0);
        }
    }
    return out;
}

}  // namespace Response
