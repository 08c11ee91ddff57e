#include "qpsolver/src/AdmmStep.h"

#include <utility>

#include "qpsolver/src/SolverState.h"

namespace eis::qp {
namespace {

void BuildRhs(OSQPSolverState& s) {
    const c_int n = s.n();
    const c_float sigma = s.settings.sigma;
    c_float* rhs = s.xzTilde.data();
    for (c_int j = 0; j < n; ++j) {
        rhs[j] = sigma * s.xPrev[j] - s.q[j];
    }
    for (c_int i = 0; i < s.m(); ++i) {
        rhs[n + i] = s.zPrev[i] - s.rhoInvVec[i] * s.y[i];
    }
}

// After the solve the z block holds nu; z tilde = (z_prev - y / rho) + nu / rho.
void RecoverZTilde(OSQPSolverState& s) {
    const c_int n = s.n();
    c_float* zt = s.xzTilde.data() + n;
    for (c_int i = 0; i < s.m(); ++i) {
        const c_float rhsZ = s.zPrev[i] - s.rhoInvVec[i] * s.y[i];
        zt[i] = rhsZ + s.rhoInvVec[i] * zt[i];
    }
}

void RelaxX(OSQPSolverState& s, c_float alpha, c_float beta) {
    const c_float* xt = s.xzTilde.data();
    for (c_int j = 0; j < s.n(); ++j) {
        s.x[j] = alpha * xt[j] + beta * s.xPrev[j];
        s.deltaX[j] = s.x[j] - s.xPrev[j];
    }
}

void RelaxZAndY(OSQPSolverState& s, c_float alpha, c_float beta) {
    const c_float* zt = s.xzTilde.data() + s.n();
    for (c_int i = 0; i < s.m(); ++i) {
        const c_float relaxed = alpha * zt[i] + beta * s.zPrev[i];
        const c_float v = relaxed + s.rhoInvVec[i] * s.y[i];
        const c_float lower = v > s.l[i] ? v : s.l[i];
        s.z[i] = lower < s.u[i] ? lower : s.u[i];
        s.deltaY[i] = s.rhoVec[i] * (relaxed - s.z[i]);
        s.y[i] += s.deltaY[i];
    }
}

}  // namespace

void AdmmStep(OSQPSolverState& s) {
    std::swap(s.x, s.xPrev);
    std::swap(s.z, s.zPrev);
    const c_float alpha = s.settings.alpha;
    const c_float beta = 1.0 - alpha;
    BuildRhs(s);
    s.linsys->Solve(s.xzTilde.data());
    RecoverZTilde(s);
    RelaxX(s, alpha, beta);
    RelaxZAndY(s, alpha, beta);
}

}  // namespace eis::qp
