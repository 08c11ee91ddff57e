// osqp_setup: validate, copy, scale, classify rows, factorise.
#include <cstring>

#include "qpsolver/include/osqp.h"
#include "qpsolver/src/Backend.h"
#include "qpsolver/src/Constants.h"
#include "qpsolver/src/Rho.h"
#include "qpsolver/src/SolverState.h"
#include "qpsolver/src/Status.h"
#include "qpsolver/src/Validate.h"
#include "qpsolver/src/WorkspaceMemory.h"

namespace eis::qp {
namespace {

// False means the allocation failed. With a count of zero src is never read, so it may then be
// null.
template <typename T>
bool CopyInto(Buffer<T>& dst, const T* src, c_int count) {
    if (!dst.Allocate(static_cast<size_t>(count))) {
        return false;
    }
    if (count > 0) {
        std::memcpy(dst.data(), src, static_cast<size_t>(count) * sizeof(T));
    }
    return true;
}

// dst points into the three buffers, so it is valid only as long as they keep their storage. On
// failure dst is left untouched.
bool CopyMatrix(const csc& src, Buffer<c_int>& p, Buffer<c_int>& i, Buffer<c_float>& x, csc& dst) {
    const c_int nnz = src.p[src.n];
    if (!CopyInto(p, src.p, src.n + 1) || !CopyInto(i, src.i, nnz) || !CopyInto(x, src.x, nnz)) {
        return false;
    }
    dst = csc{nnz, src.m, src.n, p.data(), i.data(), x.data(), -1};
    return true;
}

// Scaling later works in place, so it must run on these copies and not on the caller's arrays.
// s.data points at members of s itself, so the state must stay at its address from here on.
bool CopyData(OSQPSolverState& s, const OSQPData& d) {
    if (!CopyMatrix(*d.P, s.Pp, s.Pi, s.Px, s.P) || !CopyMatrix(*d.A, s.Ap, s.Ai, s.Ax, s.A) ||
        !CopyInto(s.q, d.q, d.n) || !CopyInto(s.l, d.l, d.m) || !CopyInto(s.u, d.u, d.m)) {
        return false;
    }
    s.data = OSQPData{d.n, d.m, &s.P, &s.A, s.q.data(), s.l.data(), s.u.data()};
    return true;
}

// Sizes come from s.data, so CopyData must have succeeded first. The chain stops at the first
// failed allocation, and x and z are set regardless, so the result has to be checked before either
// is used.
bool AllocateIterates(OSQPSolverState& s) {
    const auto n = static_cast<size_t>(s.n());
    const auto m = static_cast<size_t>(s.m());
    const bool ok = s.xBuf.Allocate(n) && s.zBuf.Allocate(m) && s.y.Allocate(m) &&
                    s.deltaX.Allocate(n) && s.deltaY.Allocate(m) && s.solX.Allocate(n) &&
                    s.solY.Allocate(m) && s.AxVec.Allocate(m) && s.PxVec.Allocate(n) &&
                    s.AtyVec.Allocate(n) && s.workN.Allocate(n) && s.workM.Allocate(m) &&
                    s.rowClass.Allocate(m) && s.rhoVec.Allocate(m) && s.rhoInvVec.Allocate(m) &&
                    s.scaling.Allocate(s.n(), s.m());
    s.x = s.xBuf.data();
    s.z = s.zBuf.data();
    return ok;
}

// Runs after the allocations, because it stores the buffers' final addresses in the public
// structs.
void PublishWorkspace(OSQPSolverState& s) {
    s.solution = OSQPSolution{s.solX.data(), s.solY.data()};
    s.pub.data = &s.data;
    s.pub.settings = &s.settings;
    s.pub.solution = &s.solution;
    s.pub.info = &s.info;
    s.pub.delta_y = s.deltaY.data();
    s.pub.delta_x = s.deltaX.data();
    s.pub.state = &s;
}

// The estimate starts from the rho already clamped by SetupWithBackend, not from the caller's raw
// setting.
void ResetInfo(OSQPSolverState& s) {
    s.info = OSQPInfo{};
    SetStatus(s.info, OSQP_UNSOLVED);
    s.info.rho_estimate = s.settings.rho;
}

// Without timing, the automatic adaptation interval is a fixed number of termination checks.
void FixRhoInterval(OSQPSettings& set) {
    // A multiple of the check interval makes each adaptation fall on an iteration that has just
    // been checked, so the solve loop reuses those residuals instead of computing them again.
    if (set.adaptive_rho != 0 && set.adaptive_rho_interval == 0) {
        set.adaptive_rho_interval = set.check_termination > 0
                                        ? kRhoIntervalPerCheck * set.check_termination
                                        : kRhoIntervalFixed;
    }
}

// The reduced system is taken unless kKkt is requested or Suits rejects A, so even a request for
// kReduced can end on the KKT system. One takes rho per row and the other its reciprocals; both
// work on the scaled P and A.
c_int InitLinearSystem(OSQPSolverState& s, Backend backend) {
    const bool reduced = backend != Backend::kKkt && ReducedLdl::Suits(s.A);
    c_int code = 0;
    LinearSystem* system = nullptr;
    if (reduced) {
        code = s.reduced.Init(s.P, s.A, s.settings.sigma, s.rhoVec.data());
        system = &s.reduced;
    } else {
        code = s.kkt.Init(s.P, s.A, s.settings.sigma, s.rhoInvVec.data());
        system = &s.kkt;
    }
    // A workspace whose factorisation failed cannot be solved.
    s.linsys = code == 0 ? system : nullptr;
    return code;
}

// The order matters: scaling needs the copies, and the factorisation needs scaled matrices and the
// rho vectors.
c_int Prepare(OSQPSolverState& s, const OSQPData& data, Backend backend) {
    if (!CopyData(s, data) || !AllocateIterates(s)) {
        return OSQP_MEM_ALLOC_ERROR;
    }
    PublishWorkspace(s);
    // Vectors a solve overwrites before reading serve as the scaling's work space.
    const ScalingScratch scratch{s.workN.data(), s.PxVec.data(), s.AtyVec.data(), s.workM.data(),
                                 s.AxVec.data()};
    ScaleProblem(s.scaling, scratch, s.settings.scaling, s.P, s.q.data(), s.A, s.l.data(),
                 s.u.data());
    ClassifyRows(s);
    // The code is kept until the end instead of being returned at once, so info and the rho
    // interval are set even when the factorisation fails.
    const c_int linsys = InitLinearSystem(s, backend);
    ResetInfo(s);
    FixRhoInterval(s.settings);
    return linsys;
}

}  // namespace
}  // namespace eis::qp

// The checks come before any allocation, and *workp is written only once a state exists. An
// earlier error therefore leaves *workp as it was, while a later one still hands over a workspace.
c_int eis::qp::SetupWithBackend(OSQPWorkspace** workp, const OSQPData* data,
                                const OSQPSettings* settings, Backend backend) {
    using namespace eis::qp;
    if (workp == nullptr) {
        return OSQP_WORKSPACE_NOT_INIT_ERROR;
    }
    const c_int dataCheck = ValidateData(data);
    if (dataCheck != 0) {
        return dataCheck;
    }
    const c_int settingsCheck = ValidateSettings(settings);
    if (settingsCheck != 0) {
        return settingsCheck;
    }
    if (settings->linsys_solver == MKL_PARDISO_SOLVER) {
        return OSQP_LINSYS_SOLVER_LOAD_ERROR;  // no external solver library is bundled
    }
    OSQPSolverState* state = CreateState(*data);
    if (state == nullptr) {
        return OSQP_MEM_ALLOC_ERROR;
    }
    // From here on the caller owns the workspace, even when a later step fails.
    state->pub.state = state;
    *workp = &state->pub;
    // Settings are copied by value, so clamping rho does not alter the caller's struct.
    state->settings = *settings;
    state->settings.rho = ClampRho(settings->rho);
    // Every buffer of the workspace, the back end's included, comes from its arena.
    const Arena::Scope scope(ArenaOf(*state));
    // After a nonzero result linsys is still null, which makes osqp_solve return
    // OSQP_WORKSPACE_NOT_INIT_ERROR.
    return Prepare(*state, *data, backend);
}

// Compares addresses to find the system in use. kAutomatic means neither was set up, as after a
// failed factorisation; work and its state must not be null.
eis::qp::Backend eis::qp::BackendOf(const OSQPWorkspace* work) {
    const OSQPSolverState& s = *work->state;
    if (s.linsys == &s.kkt) {
        return Backend::kKkt;
    }
    return s.linsys == &s.reduced ? Backend::kReduced : Backend::kAutomatic;
}

extern "C" c_int osqp_setup(OSQPWorkspace** workp, const OSQPData* data,
                            const OSQPSettings* settings) {
    return eis::qp::SetupWithBackend(workp, data, settings, eis::qp::Backend::kAutomatic);
}
