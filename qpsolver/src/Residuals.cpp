/*
 * Evaluates how far the current iterate is from feasibility and stationarity, together with the
 * magnitudes that relative tolerances compare against. UpdateResiduals picks the unscaling
 * factors, then the primal and dual helpers refresh the matrix products in the workspace, form the
 * residual vectors from them and take infinity norms, both scaled and through those factors.
 */
#include "qpsolver/src/Residuals.h"

#include "qpsolver/src/CscOps.h"
#include "qpsolver/src/SolverState.h"
#include "qpsolver/src/VectorOps.h"

namespace eis::qp {
namespace {

c_float Max3(c_float a, c_float b, c_float c) {
    const c_float ab = a > b ? a : b;
    return ab > c ? ab : c;
}

void UpdatePrimal(OSQPSolverState& s, const c_float* Einv, Residuals& r) {
    const c_int m = s.m();
    // Without constraints the four primal values are zero, and AxVec and primVec keep their old
    // contents.
    if (m == 0) {
        r.prim = r.primRef = r.primScaled = r.primRefScaled = 0.0;
        return;
    }
    // Must precede the loop and the norms below, which read AxVec.
    MatVec(s.A, s.x, s.AxVec.data());
    for (c_int i = 0; i < m; ++i) {
        s.primVec[i] = s.AxVec[i] - s.z[i];
    }
    r.primScaled = NormInf(s.primVec.data(), m);
    const c_float zScaled = NormInf(s.z, m);
    const c_float axScaled = NormInf(s.AxVec.data(), m);
    r.primRefScaled = zScaled > axScaled ? zScaled : axScaled;
    r.prim = ScaledNormInf(Einv, s.primVec.data(), m);
    const c_float zUser = ScaledNormInf(Einv, s.z, m);
    const c_float axUser = ScaledNormInf(Einv, s.AxVec.data(), m);
    r.primRef = zUser > axUser ? zUser : axUser;
}

void UpdateDual(OSQPSolverState& s, const c_float* Dinv, c_float cinv, Residuals& r) {
    const c_int n = s.n();
    SymUpperMatVec(s.P, s.x, s.PxVec.data());
    MatTransVec(s.A, s.y.data(), s.AtyVec.data());
    for (c_int j = 0; j < n; ++j) {
        // Summed as q, Px, A'y; another order can round differently.
        s.dualVec[j] = s.q[j];
        s.dualVec[j] += s.PxVec[j];
        s.dualVec[j] += s.AtyVec[j];
    }
    const c_float* q = s.q.data();
    const c_float* aty = s.AtyVec.data();
    const c_float* px = s.PxVec.data();
    r.dualScaled = NormInf(s.dualVec.data(), n);
    r.dualRefScaled = Max3(NormInf(q, n), NormInf(aty, n), NormInf(px, n));
    // One cost factor covers all entries, so it multiplies the finished norm: cinv 0.5 and norm 4
    // give 2.
    r.dual = cinv * ScaledNormInf(Dinv, s.dualVec.data(), n);
    r.dualRef = cinv * Max3(ScaledNormInf(Dinv, q, n), ScaledNormInf(Dinv, aty, n),
                            ScaledNormInf(Dinv, px, n));
}

}  // namespace

void UpdateResiduals(OSQPSolverState& s, c_int iter) {
    // Residuals are judged in user units unless the caller asked for scaled termination.
    const bool user = s.settings.scaled_termination == 0 && s.settings.scaling > 0;
    Residuals& r = s.residuals;
    UpdatePrimal(s, user ? s.scaling.Einv.data() : nullptr, r);
    UpdateDual(s, user ? s.scaling.Dinv.data() : nullptr, user ? s.scaling.cinv : 1.0, r);
    s.info.pri_res = r.prim;
    s.info.dua_res = r.dual;
    s.info.iter = iter;
}

}  // namespace eis::qp
