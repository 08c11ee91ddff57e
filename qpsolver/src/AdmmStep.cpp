#include "qpsolver/src/AdmmStep.h"

#include <utility>

#include "qpsolver/src/SolverState.h"

namespace eis::qp {
namespace {

// x = alpha x~ + (1 - alpha) x_prev, and the step delta x.
void RelaxX(OSQPSolverState& s, const c_float* xt, c_float alpha, c_float beta) {
    const c_float* xPrev = s.xPrev;
    c_float* x = s.x;
    c_float* dx = s.deltaX.data();
    for (c_int j = 0; j < s.n(); ++j) {
        x[j] = alpha * xt[j] + beta * xPrev[j];
        dx[j] = x[j] - xPrev[j];
    }
}

// One pass over the rows: z~ = b_z + nu / rho, its relaxation, the projection onto [l, u] and
// the multiplier step. The sums keep their order: relaxed + y / rho, then min(max(v, l), u).
// Without nu from the back end, rows holds (A x)_i on entry and leaves with diag(rho) b_z of the
// next step, rho_i (z_i - y_i / rho_i), the same expression the back end would evaluate.
template <bool kSolvesNu>
void UpdateRows(c_int m, c_float alpha, c_float beta, const c_float* __restrict zPrev,
                const c_float* __restrict rho, const c_float* __restrict rhoInv,
                const c_float* __restrict l, const c_float* __restrict u, c_float* __restrict rows,
                c_float* __restrict z, c_float* __restrict y, c_float* __restrict dy) {
    for (c_int i = 0; i < m; ++i) {
        const c_float bz = zPrev[i] - rhoInv[i] * y[i];
        const c_float nu = kSolvesNu ? rows[i] : rho[i] * (rows[i] - bz);
        const c_float zt = bz + rhoInv[i] * nu;
        const c_float relaxed = alpha * zt + beta * zPrev[i];
        const c_float v = relaxed + rhoInv[i] * y[i];
        const c_float lower = v > l[i] ? v : l[i];
        const c_float zi = lower < u[i] ? lower : u[i];
        z[i] = zi;
        const c_float step = rho[i] * (relaxed - zi);
        dy[i] = step;
        const c_float yi = y[i] + step;
        y[i] = yi;
        if (!kSolvesNu) {
            rows[i] = rho[i] * (zi - rhoInv[i] * yi);
        }
    }
}

template <typename System>
void Step(OSQPSolverState& s, System& system) {
    std::swap(s.x, s.xPrev);
    std::swap(s.z, s.zPrev);
    const c_float alpha = s.settings.alpha;
    const c_float beta = 1.0 - alpha;
    const StepRhs rhs{s.xPrev,         s.zPrev, s.y.data(), s.q.data(), s.rhoInvVec.data(),
                      s.settings.sigma};
    if constexpr (!System::kSolvesNu) {
        if (!s.rowRhsReady) {
            system.PrepareRowRhs(rhs);
        }
    }
    const c_float* xt = system.SolveX(rhs);
    RelaxX(s, xt, alpha, beta);
    UpdateRows<System::kSolvesNu>(s.m(), alpha, beta, s.zPrev, s.rhoVec.data(), s.rhoInvVec.data(),
                                  s.l.data(), s.u.data(), system.RowSource(), s.z, s.y.data(),
                                  s.deltaY.data());
    s.rowRhsReady = !System::kSolvesNu;
}

}  // namespace

void AdmmStep(OSQPSolverState& s) {
    if (s.linsys == &s.reduced) {
        Step(s, s.reduced);
    } else {
        Step(s, s.kkt);
    }
}

}  // namespace eis::qp
