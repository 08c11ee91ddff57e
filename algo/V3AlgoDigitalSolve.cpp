// The feature solves of one run: per axis the translation path of the window smoothed within the
// frames' margins, the output pairs and the values pinned in the next run.
#include "algo/V3AlgoDigital.h"

#include <algorithm>

#include "common/base/TimedBlock.h"

namespace {

struct AxisProblem {
    kolm::NdimArray<double> q;
    ConstraintsMatrix inequality;
    ConstraintsMatrix equality;
};

bool HoldsWindow(const kolm::NdimArray<double>& x, int32_t n) {
    return n > 0 && !x.isEmpty() && x.size() == static_cast<uint32_t>(n);
}

// Value i of a row, 0 outside it.
double At(const kolm::NdimArray<double>& row, int32_t i) {
    return !row.isEmpty() && i >= 0 && static_cast<uint32_t>(i) < row.size() ? row.data()[i] : 0.0;
}

}  // namespace

void V3AlgoDigital::V3EISexecuteAlgo() {
    const int32_t n = m_frameProcess.windowNum;
    const kolm::NdimArray<double> P = m_optimization->BuildSquareMatrix(n);
    AxisProblem problem[kDigitalAxes];
    for (int32_t k = 0; k < kDigitalAxes; ++k) {
        const DigitalAxis axis = static_cast<DigitalAxis>(k);
        problem[k].q = m_optimization->BuildLinearMatrix(m_data->FeaturePath(axis));
        m_restriction->InequalityConstraints(problem[k].inequality, m_data->LowMargin(axis),
                                             m_data->HighMargin(axis), m_data->FeaturePath(axis),
                                             n);
        m_restriction->EqualityConstraints(problem[k].equality, DigPinned(axis), m_frameProcess,
                                           m_runCount);
    }
    kolm::NdimArray<double> x[kDigitalAxes];
    {
        TimedBlock timer(__func__, __LINE__, "OsqpRunDig");
        std::atomic<int32_t>* state[kDigitalAxes] = {&osqpStateX, &osqpStateY};
        for (int32_t k = 0; k < kDigitalAxes; ++k) {
            int32_t status = 0;
            x[k] = m_solver->OsqpRunDig(P, problem[k].q, problem[k].inequality, problem[k].equality,
                                        m_frameProcess, status);
            if (!HoldsWindow(x[k], n)) {
                // No usable solution: the previous one continued inside the margins (or the
                // measured path), so nothing that is not a number reaches the frames.
                x[k] = ContinuedPath(static_cast<DigitalAxis>(k), problem[k].inequality);
            }
            state[k]->store(status, std::memory_order_relaxed);
        }
    }
    m_digOutput.clear();
    m_digPinnedX.clear();
    m_digPinnedY.clear();
    if (!HoldsWindow(x[kDigitalX], n) || !HoldsWindow(x[kDigitalY], n)) {
        return;  // no window (container failure): nothing to write back or pin
    }
    for (int32_t k = std::max(m_frameProcess.horizonNum, 0); k < n; ++k) {
        m_digOutput.push_back({x[kDigitalX].data()[k], x[kDigitalY].data()[k]});
    }
    StorePinned(x[kDigitalX], m_digPinnedX);
    StorePinned(x[kDigitalY], m_digPinnedY);
    for (int32_t k = 0; k < kDigitalAxes; ++k) {
        m_lastPath[k].assign(x[k].data(), x[k].data() + n);
    }
    m_lastPathFrame = m_runFrame;
    m_runCount += 1;
}

kolm::NdimArray<double> V3AlgoDigital::ContinuedPath(DigitalAxis axis,
                                                     const ConstraintsMatrix& margins) const {
    const int32_t n = m_frameProcess.windowNum;
    const kolm::NdimArray<double>& measured = m_data->FeaturePath(axis);
    const std::vector<double>& last = m_lastPath[axis];
    const int32_t shift = m_runFrame - m_lastPathFrame;
    if (m_runCount == 0 || m_lastPathFrame < 0 || shift < 0 || shift >= n ||
        last.size() != static_cast<size_t>(n) || !HoldsWindow(measured, n) ||
        margins.bound.isEmpty() || margins.bound.size() != static_cast<uint32_t>(2 * n)) {
        return measured;
    }
    kolm::NdimArray<double> x = measured;
    if (!HoldsWindow(x, n)) {
        return x;
    }
    for (int32_t i = 0; i < n; ++i) {
        // The previous solution shifted onto this window, its newest value held for the frames
        // it did not know, and kept within the frame's margins (row 2i bounds x from above, row
        // 2i+1 bounds -x). A frame whose margins leave no room keeps its measured position.
        const double value = last[static_cast<size_t>(std::min(i + shift, n - 1))];
        const double highest = At(margins.bound, 2 * i);
        const double lowest = -At(margins.bound, 2 * i + 1);
        if (lowest <= highest) {
            x.data()[i] = std::clamp(value, lowest, highest);
        }
    }
    return x;
}

void V3AlgoDigital::StorePinned(const kolm::NdimArray<double>& x,
                                std::vector<double>& pinned) const {
    const int32_t n = m_frameProcess.windowNum;
    // calStep as stored: with 0 the next run pins the indexes this run solved there.
    const int32_t first =
        m_frameProcess.horizonNum + m_frameProcess.calStep - m_frameProcess.historyNum;
    for (int32_t r = 0; r < m_frameProcess.historyNum; ++r) {
        const int32_t k = first + r;
        if (k >= n) {
            break;  // newer than this window: the next run leaves that pin free
        }
        // An index before this window lies before the next one too: it pins nothing.
        pinned.push_back(k < 0 ? 0.0 : x.data()[k]);
    }
}
