// Infeasibility certificates. A primal certificate is a dual direction dy with A'dy = 0 and
// u'dy+ + l'dy- < 0; a dual certificate is a primal direction dx with Pdx = 0, q'dx < 0 and Adx
// inside the recession cone of [l, u].
#include <cmath>

#include "qpsolver/src/Constants.h"
#include "qpsolver/src/ConstraintProducts.h"
#include "qpsolver/src/CscOps.h"
#include "qpsolver/src/SolverState.h"
#include "qpsolver/src/Termination.h"
#include "qpsolver/src/VectorOps.h"

namespace eis::qp {
namespace {

bool UserUnits(const OSQPSolverState& s) {
    return s.settings.scaled_termination == 0 && s.settings.scaling > 0;
}

// A component along an infinite bound cannot certify anything: drop its sign that would need it.
c_float ProjectOntoBoundCone(c_float d, c_float l, c_float u) {
    const bool upperInf = u > kInfiniteBound;
    const bool lowerInf = l < -kInfiniteBound;
    if (upperInf && lowerInf) {
        return 0.0;
    }
    if (upperInf) {
        return d < 0.0 ? d : 0.0;
    }
    if (lowerInf) {
        return d > 0.0 ? d : 0.0;
    }
    return d;
}

struct ProjectedStep {
    c_float norm;     // infinity norm, scaled by E when given
    c_float support;  // u'dy+ + l'dy-
};

// Projects delta y onto the bound cone in place and measures it, in one pass.
ProjectedStep ProjectAndMeasure(OSQPSolverState& s, const c_float* E) {
    c_float* dy = s.deltaY.data();
    const c_float* l = s.l.data();
    const c_float* u = s.u.data();
    ProjectedStep out{0.0, 0.0};
    for (c_int i = 0; i < s.m(); ++i) {
        const c_float d = ProjectOntoBoundCone(dy[i], l[i], u[i]);
        dy[i] = d;
        const c_float a = std::fabs(E != nullptr ? E[i] * d : d);
        out.norm = a > out.norm ? a : out.norm;
        out.support += u[i] * (d > 0.0 ? d : 0.0) + l[i] * (d < 0.0 ? d : 0.0);
    }
    return out;
}

bool InsideRecessionCone(const OSQPSolverState& s, const c_float* w, c_float bound) {
    for (c_int i = 0; i < s.m(); ++i) {
        const bool upperFinite = s.u[i] < kInfiniteBound;
        const bool lowerFinite = s.l[i] > -kInfiniteBound;
        if ((upperFinite && w[i] > bound) || (lowerFinite && w[i] < -bound)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool IsPrimalInfeasible(OSQPSolverState& s, c_float eps) {
    const c_int n = s.n();
    const bool user = UserUnits(s);
    const ProjectedStep step = ProjectAndMeasure(s, user ? s.scaling.E.data() : nullptr);
    const c_float norm = step.norm;
    if (!(norm > kDivisionGuard) || !(step.support < eps * norm)) {
        return false;
    }
    ConstraintTransposedProduct(s, s.deltaY.data(), s.workN.data());
    if (!(ScaledNormInf(user ? s.scaling.Dinv.data() : nullptr, s.workN.data(), n) < eps * norm)) {
        return false;
    }
    ElementProduct(s.scaling.E.data(), s.deltaY.data(), s.deltaY.data(), s.m());
    return true;
}

bool IsDualInfeasible(OSQPSolverState& s, c_float eps) {
    const c_int m = s.m();
    const c_int n = s.n();
    const bool user = UserUnits(s);
    const c_float* dx = s.deltaX.data();
    const c_float norm = ScaledNormInf(user ? s.scaling.D.data() : nullptr, dx, n);
    if (!(norm > kDivisionGuard)) {
        return false;
    }
    const c_float costScale = user ? s.scaling.c : 1.0;
    const c_float bound = costScale * eps * norm;
    if (!(Dot(s.q.data(), dx, n) < bound)) {
        return false;
    }
    SymUpperMatVec(s.P, dx, s.workN.data());
    if (!(ScaledNormInf(user ? s.scaling.Dinv.data() : nullptr, s.workN.data(), n) < bound)) {
        return false;
    }
    ConstraintProduct(s, dx, s.workM.data());
    if (user) {
        ElementProduct(s.scaling.Einv.data(), s.workM.data(), s.workM.data(), m);
    }
    if (!InsideRecessionCone(s, s.workM.data(), eps * norm)) {
        return false;
    }
    ElementProduct(s.scaling.D.data(), s.deltaX.data(), s.deltaX.data(), n);
    return true;
}

}  // namespace eis::qp
