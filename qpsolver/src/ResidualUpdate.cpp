#include "qpsolver/src/ResidualUpdate.h"

#include <cmath>

#include "qpsolver/src/ConstraintProducts.h"
#include "qpsolver/src/CscOps.h"
#include "qpsolver/src/Residuals.h"
#include "qpsolver/src/SolverState.h"

namespace eis::qp {
namespace {

c_float Larger(c_float a, c_float b) {
    return a > b ? a : b;
}

// Infinity norms of several vectors from one pass, in scaled units and, through the diagonal
// unscaling factors f (f == nullptr: none), in user units. Maxima do not depend on the order in
// which they are taken, so the norms equal those of separate passes bit for bit.
template <int kCount>
struct Norms {
    c_float scaled[kCount] = {};
    c_float user[kCount] = {};

    template <bool kUnscale>
    void Take(const c_float (&v)[kCount], c_float f) {
        for (int c = 0; c < kCount; ++c) {
            scaled[c] = Larger(std::fabs(v[c]), scaled[c]);
            if (kUnscale) {
                user[c] = Larger(std::fabs(f * v[c]), user[c]);
            }
        }
    }
};

// Walks k = 0 .. count - 1 with values(k, v) filling the kCount entries at k.
template <int kCount, typename Values>
Norms<kCount> NormsOf(const c_float* f, c_int count, Values values) {
    Norms<kCount> norms;
    c_float v[kCount];
    if (f == nullptr) {
        for (c_int k = 0; k < count; ++k) {
            values(k, v);
            norms.template Take<false>(v, 1.0);
        }
        for (int c = 0; c < kCount; ++c) {
            norms.user[c] = norms.scaled[c];
        }
        return norms;
    }
    for (c_int k = 0; k < count; ++k) {
        values(k, v);
        norms.template Take<true>(v, f[k]);
    }
    return norms;
}

void UpdatePrimal(OSQPSolverState& s, const c_float* Einv, Residuals& r) {
    const c_int m = s.m();
    if (m == 0) {
        r.prim = r.primRef = r.primScaled = r.primRefScaled = 0.0;
        return;
    }
    const c_float* ax = s.AxVec.data();
    const c_float* z = s.z;
    ConstraintProduct(s, s.x, s.AxVec.data());
    // Ax - z, z, Ax
    const Norms<3> norms = NormsOf<3>(Einv, m, [&](c_int i, c_float(&v)[3]) {
        v[0] = ax[i] - z[i];
        v[1] = z[i];
        v[2] = ax[i];
    });
    r.primScaled = norms.scaled[0];
    r.primRefScaled = Larger(norms.scaled[2], norms.scaled[1]);
    r.prim = norms.user[0];
    r.primRef = Larger(norms.user[2], norms.user[1]);
}

void UpdateDual(OSQPSolverState& s, const c_float* Dinv, c_float cinv, Residuals& r) {
    const c_int n = s.n();
    const c_float* q = s.q.data();
    const c_float* px = s.PxVec.data();
    const c_float* aty = s.AtyVec.data();
    SymUpperMatVec(s.P, s.x, s.PxVec.data());
    ConstraintTransposedProduct(s, s.y.data(), s.AtyVec.data());
    // Px + q + A'y (summed as q, then Px, then A'y), q, A'y, Px
    const Norms<4> norms = NormsOf<4>(Dinv, n, [&](c_int j, c_float(&v)[4]) {
        c_float dual = q[j];
        dual += px[j];
        dual += aty[j];
        v[0] = dual;
        v[1] = q[j];
        v[2] = aty[j];
        v[3] = px[j];
    });
    auto ref = [](const c_float(&v)[4]) { return Larger(Larger(v[1], v[2]), v[3]); };
    r.dualScaled = norms.scaled[0];
    r.dualRefScaled = ref(norms.scaled);
    r.dual = cinv * norms.user[0];
    r.dualRef = cinv * ref(norms.user);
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
