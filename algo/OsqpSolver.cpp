#include "algo/OsqpSolver.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "algo/OsqpParam.h"
#include "common/base/Log.h"
#include "common/base/TimedBlock.h"
#include "common/bounded/BoundedMemory.h"
#include "osqp.h"

namespace {

constexpr c_int kMaxIter = 3000;
constexpr c_float kEpsAbs = 1e-5;
constexpr c_float kEpsRel = 1e-5;
constexpr c_float kEpsPrimInf = 1e-4;

// Steps of at least this many frames give up a solve stopped at its iteration limit: its iterate
// may lie far from the constraints, and the next solve comes only this many frames later.
constexpr int32_t kLimitFailsFromStep = 3;

bool EndsAtLimit(c_int status, int32_t calStep) {
    return status == OSQP_MAX_ITER_REACHED && calStep >= kLimitFailsFromStep;
}

// Share of the solved path in the blended output, per block (X, Y, Z).
constexpr float kBlendWeight[3] = {0.91f, 0.89f, 0.94f};

// Index i of a row, 0 when the row is shorter.
double At(const kolm::NdimArray<double>& row, int32_t i) {
    return !row.isEmpty() && static_cast<uint32_t>(i) < row.size() ? row.data()[i] : 0.0;
}

int32_t CountOf(const kolm::NdimArray<double>& row) {
    return row.isEmpty() ? 0 : static_cast<int32_t>(row.size());
}

// The raw path of the window: X at 0, Y at n, Z at 2n.
std::vector<double> RawBuffer(const GypArryDataTag& rawPath, int32_t n) {
    std::vector<double> raw(static_cast<size_t>(3 * n), 0.0);
    for (int32_t axis = 0; axis < 3; ++axis) {
        for (int32_t i = 0; i < n; ++i) {
            raw[axis * n + i] = At(rawPath.midRot[axis], i);
        }
    }
    return raw;
}

// An empty row when its block cannot be allocated (the caller then has no path to store).
kolm::NdimArray<double> RowOf(const std::vector<double>& values) {
    kolm::NdimArray<double> row =
        kolm::NdimArray<double>::zeros(1, static_cast<int32_t>(values.size()));
    if (!row.isEmpty()) {
        std::copy(values.begin(), values.end(), row.data());
    }
    return row;
}

bool AllFinite(const c_float* x, int32_t count) {
    return std::all_of(x, x + count, [](c_float v) { return std::isfinite(v); });
}

// Releases the workspace on every path.
struct Workspace {
    OSQPWorkspace* work = nullptr;
    ~Workspace() { osqp_cleanup(work); }
};

}  // namespace

OsqpProblem OsqpProblem::FromDense(const kolm::NdimArray<double>& P,
                                   const kolm::NdimArray<double>& q,
                                   const ConstraintsMatrix& inequality,
                                   const ConstraintsMatrix& equality) {
    OsqpProblem problem;
    problem.upperP = CompressDense(P, kolm::NdimArray<double>(), true);
    problem.a = CompressDense(inequality.matrix, equality.matrix, false);
    // Empty members stay empty: copying an empty array is refused (with its printed line).
    for (auto [to, from] : {std::make_pair(&problem.q, &q),
                            std::make_pair(&problem.inequalityBound, &inequality.bound),
                            std::make_pair(&problem.equalityBound, &equality.bound)}) {
        if (!from->isEmpty()) {
            *to = *from;
        }
    }
    return problem;
}

kolm::NdimArray<double> OsqpSolver::OsqpRun(OsqpProblem& problem,
                                            const EISV3FrameProcess& frameProcess, int32_t runCount,
                                            const GypArryDataTag& rawPath, int32_t& status,
                                            PanningFlags panning) {
    const int32_t n = frameProcess.windowNum;
    if (n <= 0 || 3 * n > kSolverCapacity) {
        EIS_LOGE("windowNum[%d] outside 1..%d: no solve\n", n, kSolverCapacity / 3);
        return kolm::NdimArray<double>();
    }
    const int32_t N = 3 * n;
    const std::vector<double> raw = RawBuffer(rawPath, n);
    if (runCount == 0) {
        std::copy(raw.begin(), raw.end(), m_history);
    }

    osqp_Param param(problem, N, __func__);
    OSQPSettings settings;
    FixedSolveSettings(settings, __func__);

    Workspace workspace;
    const c_int setup = osqp_setup(&workspace.work, param.Data(), &settings);
    if (setup != 0) {
        // The solver rejected the data: the raw path, with status and histories untouched.
        EIS_LOGE("osqp_setup failed, ret[%lld]\n", static_cast<long long>(setup));
        return RowOf(raw);
    }
    if (runCount != 0) {
        const c_int m = param.Constraints();
        const std::vector<c_float> zeroDual(static_cast<size_t>(m > 0 ? m : 1), 0.0);
        osqp_warm_start(workspace.work, m_warmStartX, zeroDual.data());
    }
    {
        EIS_TIMED_BLOCK(timer, "osqp_solve");
        osqp_solve(workspace.work);
    }
    const OSQPInfo& info = *workspace.work->info;
    EIS_LOGD_IF(g_switch.log.dataCheck, "____osqpt_solve___ number of iterations taken: %llu\n",
                static_cast<unsigned long long>(info.iter));
    status = static_cast<int32_t>(info.status_val);
    return PathFromSolve(workspace.work->solution->x, info.status_val, raw, frameProcess, panning,
                         WindowInequality{&problem.a, &problem.inequalityBound});
}

kolm::NdimArray<double> OsqpSolver::PathFromSolve(const c_float* solution, c_int solverStatus,
                                                  const std::vector<double>& raw,
                                                  const EISV3FrameProcess& frameProcess,
                                                  PanningFlags panning,
                                                  const WindowInequality& margins) {
    const int32_t n = frameProcess.windowNum;
    // A status that claims success with a non-finite solution counts as a failed solve, so no
    // NaN reaches a frame record.
    const bool failed = IsFailedSolve(solverStatus) || !AllFinite(solution, 3 * n);
    const bool fallback = failed || EndsAtLimit(solverStatus, frameProcess.calStep);
    kolm::NdimArray<double> result = PathAfterSolve(solution, fallback, raw, frameProcess, margins);
    if (frameProcess.lookAheadNum < 0) {
        BlendWithRaw(result, raw.data(), n, !fallback, panning);
    }
    return result;
}

bool IsFailedSolve(c_int solverStatus) {
    return solverStatus < OSQP_MAX_ITER_REACHED ||
           solverStatus == OSQP_PRIMAL_INFEASIBLE_INACCURATE ||
           solverStatus == OSQP_DUAL_INFEASIBLE_INACCURATE;
}

kolm::NdimArray<double> OsqpSolver::PathAfterSolve(const double* solution, bool failed,
                                                   const std::vector<double>& raw,
                                                   const EISV3FrameProcess& frameProcess,
                                                   const WindowInequality& margins) {
    const int32_t n = frameProcess.windowNum;
    const int32_t calStep = frameProcess.calStep;
    const int32_t steps = calStep > 0 ? calStep : 1;
    std::vector<double> x(solution, solution + 3 * n);
    if (failed) {
        // The previous solution, shifted onto this window (its newest value held for the frames
        // it did not know), so the output goes on from where it was instead of jumping back to
        // the raw path by the whole correction; calStep 0 and 1 also follow the raw step.
        std::copy(m_history, m_history + 3 * n, x.begin());
        if (calStep <= 1) {
            ContinueHistory(x.data(), raw.data(), n, frameProcess.horizonNum, steps);
        }
        // Where the camera has moved beyond it, the continuation is moved back inside the
        // margins: the output then follows the camera, never the border.
        ClampIntoMargin(x, raw, margins, n);
    }
    ShiftHistories(x.data(), raw.data(), failed, n, steps);
    return RowOf(x);
}

void FixedSolveSettings(OSQPSettings& settings, const char* function) {
    {
        TimedBlock timer(function, __LINE__, "osqp_set_default_settings");
        osqp_set_default_settings(&settings);
    }
    settings.max_iter = kMaxIter;
    settings.eps_abs = kEpsAbs;
    settings.eps_rel = kEpsRel;
    settings.eps_prim_inf = kEpsPrimInf;
    settings.verbose = 1;
}

void OsqpSolver::ContinueHistory(double* x, const double* raw, int32_t n, int32_t horizon,
                                 int32_t steps) const {
    for (int32_t k = 0; k < steps; ++k) {
        const int32_t i = horizon + k;
        if (i < 1 || i >= n) {
            continue;  // no previous index or outside the window
        }
        for (int32_t o = 0; o < 3 * n; o += n) {
            const double step = std::fabs(raw[o + i] - raw[o + i - 1]);
            if (x[o + i - 1] < raw[o + i]) {
                x[o + i] += step;
            } else if (x[o + i - 1] > raw[o + i]) {
                x[o + i] -= step;
            }
        }
    }
}

void OsqpSolver::ShiftHistories(const double* x, const double* raw, bool failed, int32_t n,
                                int32_t steps) {
    const double* warmSource = failed ? raw : x;
    const int32_t kept = n > steps ? n - steps : 0;
    for (int32_t o = 0; o < 3 * n; o += n) {
        const size_t room = static_cast<size_t>(kSolverCapacity - o) * sizeof(double);
        const size_t bytes = static_cast<size_t>(kept) * sizeof(double);
        if (kept > 0) {
            memcpy_s(m_history + o, room, x + o + steps, bytes);
            memcpy_s(m_warmStartX + o, room, warmSource + o + steps, bytes);
        }
        // The places the window has not reached yet repeat the newest value.
        const double lastHistory = kept > 0 ? m_history[o + kept - 1] : x[o + n - 1];
        const double lastWarm = kept > 0 ? m_warmStartX[o + kept - 1] : warmSource[o + n - 1];
        std::fill(m_history + o + kept, m_history + o + n, lastHistory);
        std::fill(m_warmStartX + o + kept, m_warmStartX + o + n, lastWarm);
    }
}

void BlendWithRaw(kolm::NdimArray<double>& result, const double* raw, int32_t n, bool solved,
                  PanningFlags panning) {
    if (CountOf(result) < 3 * n) {
        return;
    }
    double* r = result.data();
    if (solved && n >= 2) {
        // While panning, the newest value keeps the raw step (single precision) instead of the
        // smoothed one. Flag X acts on the Y block, flag Y on the X block.
        if (panning.rotX) {
            r[2 * n - 1] = r[2 * n - 2] + static_cast<float>(raw[2 * n - 1] - raw[2 * n - 2]);
        }
        if (panning.rotY) {
            r[n - 1] = r[n - 2] + static_cast<float>(raw[n - 1] - raw[n - 2]);
        }
    }
    for (int32_t axis = 0; axis < 3; ++axis) {
        const float w = kBlendWeight[axis];
        const float rest = 1.0f - w;
        for (int32_t i = axis * n; i < (axis + 1) * n; ++i) {
            r[i] = w * r[i] + rest * raw[i];
        }
    }
}
