// The solve of one run: objective and constraints of the sampled window in compressed columns,
// the QP solve, and the output path and pinned values kept from it.
#include "algo/V3Algo.h"

#include <utility>
#include <vector>

#include "algo/MarginRelax.h"

#include "common/base/Log.h"
#include "common/base/RetCode.h"
#include "common/base/TimedBlock.h"

namespace {

// Value i of the solution row, 0 outside it.
double At(const kolm::NdimArray<double>& x, int32_t i) {
    return !x.isEmpty() && i >= 0 && static_cast<uint32_t>(i) < x.size() ? x.data()[i] : 0.0;
}

bool HoldsWindow(const kolm::NdimArray<double>& x, int32_t n) {
    return n > 0 && !x.isEmpty() && x.size() == static_cast<uint32_t>(3 * n);
}

GyroDataStruct Rotation(double x, double y, double z) {
    GyroDataStruct record;
    record.x = x;
    record.y = y;
    record.z = z;
    return record;
}

}  // namespace

void V3Algo::V3EISexecuteAlgo() {
    if (m_restriction == nullptr) {
        EIS_LOGE("V3EISexecuteAlgo failed, ret[%s]\n", RetCodeToString(RC_NullPointer));
        return;
    }
    const GypArryDataTag& window = m_data->Data();
    const int32_t n = m_frameProcess.windowNum;
    OsqpProblem problem;
    {
        EIS_TIMED_BLOCK(timer, "BuildSquareMatrix");
        problem.upperP = m_optimization->BuildSquareUpperCompressed(window, m_frameProcess);
    }
    {
        EIS_TIMED_BLOCK(timer, "BuildLinearMatrix");
        problem.q = m_optimization->BuildLinearMatrix(window);
    }
    // The equality rows go first: the compressed constraint matrix stacks them under the
    // inequality rows.
    ConstraintsMatrix equality;
    {
        EIS_TIMED_BLOCK(timer, "EqualityConstraints");
        m_restriction->EqualityConstraints(equality, m_pinnedValues, m_frameProcess, m_runCount);
    }
    {
        EIS_TIMED_BLOCK(timer, "InequalityConstraints");
        m_restriction->InequalityCompressed(problem.a, problem.inequalityBound, window, n,
                                            equality);
    }
    problem.equalityBound = std::move(equality.bound);
    if (RelaxesAt(m_marginRelaxStart) && m_runCount > 0) {
        RelaxNearMargin(problem, window);
    }

    int32_t status = OsqpRetStatus();
    kolm::NdimArray<double> x;
    {
        EIS_TIMED_BLOCK(timer, "OsqpRun");
        x = m_solver->OsqpRun(problem, m_frameProcess, m_runCount, window, status,
                              PanningFlags{m_panRotX, m_panRotY});
    }
    osqpRetStatus.store(status, std::memory_order_relaxed);
    StoreOutputPath(x);
    StorePinnedValues(x);
    m_runCount += 1;
}

void V3Algo::RelaxNearMargin(OsqpProblem& problem, const GypArryDataTag& window) const {
    const int32_t n = m_frameProcess.windowNum;
    if (n <= 0 || 3 * n > kSolverCapacity) {
        return;
    }
    std::vector<double> raw(static_cast<size_t>(3 * n), 0.0);
    double fidelity[3];
    for (int32_t k = 0; k < 3; ++k) {
        const kolm::NdimArray<double>& axis = window.midRot[k];
        for (int32_t j = 0; j < n && !axis.isEmpty() && static_cast<uint32_t>(j) < axis.size();
             ++j) {
            raw[k * n + j] = axis.data()[j];
        }
        fidelity[k] =
            m_optimization->AxisWeight(k) * static_cast<double>(m_optimization->Weights(k).wr);
    }
    // The previous solution, shifted onto this window.
    const double* history = m_solver->History();
    const std::vector<double> previous(history, history + 3 * n);
    RelaxTowardsMeasured(problem, previous, raw, fidelity, n, m_marginRelaxStart);
}

void V3Algo::StoreOutputPath(const kolm::NdimArray<double>& x) {
    m_outputPath.clear();
    const int32_t n = m_frameProcess.windowNum;
    if (!HoldsWindow(x, n)) {
        return;  // no path: the output frames keep their rotation
    }
    // Back from smoothing axes: x = -Y, y = -X, z = -Z.
    for (int32_t k = m_frameProcess.horizonNum > 0 ? m_frameProcess.horizonNum : 0; k < n; ++k) {
        m_outputPath.push_back(Rotation(-At(x, n + k), -At(x, k), -At(x, 2 * n + k)));
    }
}

void V3Algo::StorePinnedValues(const kolm::NdimArray<double>& x) {
    m_pinnedValues.clear();
    const int32_t n = m_frameProcess.windowNum;
    if (!HoldsWindow(x, n)) {
        return;
    }
    const int32_t step = m_frameProcess.calStep > 1 ? m_frameProcess.calStep : 1;
    const int32_t first = m_frameProcess.horizonNum + step - m_frameProcess.historyNum;
    for (int32_t r = 0; r < m_frameProcess.historyNum; ++r) {
        const int32_t k = first + r;
        if (k >= n) {
            // Newer than this window: the next run leaves that pin (and the later ones) free
            // rather than pinning it to a made-up value.
            break;
        }
        if (k < 0) {
            // Keeps record r at position r; its index lies before the next window as well, so
            // it pins nothing.
            m_pinnedValues.push_back(GyroDataStruct{});
            continue;
        }
        m_pinnedValues.push_back(Rotation(x.data()[k], x.data()[n + k], x.data()[2 * n + k]));
    }
}
