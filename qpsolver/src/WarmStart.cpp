// Warm starts: the next solve begins from user-supplied iterates instead of the last ones.
#include "qpsolver/include/osqp.h"
#include "qpsolver/src/ConstraintProducts.h"
#include "qpsolver/src/SolverState.h"
#include "qpsolver/src/VectorOps.h"

namespace eis::qp {
namespace {

// x' = D^-1 x and z' = A'x'. z is deliberately not projected onto [l, u]: the first iteration
// does that.
void SetX(OSQPSolverState& s, const c_float* x) {
    ElementProduct(s.scaling.Dinv.data(), x, s.x, s.n());
    ConstraintProduct(s, s.x, s.z);
}

// y' = c E^-1 y.
void SetY(OSQPSolverState& s, const c_float* y) {
    ElementProduct(s.scaling.Einv.data(), y, s.y.data(), s.m());
    for (c_int i = 0; i < s.m(); ++i) {
        s.y[i] *= s.scaling.c;
    }
}

c_int Check(const OSQPWorkspace* work, const void* a, const void* b) {
    if (work == nullptr || work->state == nullptr) {
        return OSQP_WORKSPACE_NOT_INIT_ERROR;
    }
    return a == nullptr || b == nullptr ? OSQP_DATA_VALIDATION_ERROR : 0;
}

}  // namespace
}  // namespace eis::qp

extern "C" c_int osqp_warm_start(OSQPWorkspace* work, const c_float* x, const c_float* y) {
    using namespace eis::qp;
    const c_int check = Check(work, x, y);
    if (check != 0) {
        return check;
    }
    work->state->settings.warm_start = 1;
    SetX(*work->state, x);
    SetY(*work->state, y);
    return 0;
}

extern "C" c_int osqp_warm_start_x(OSQPWorkspace* work, const c_float* x) {
    using namespace eis::qp;
    const c_int check = Check(work, x, x);
    if (check != 0) {
        return check;
    }
    work->state->settings.warm_start = 1;
    SetX(*work->state, x);
    return 0;
}

extern "C" c_int osqp_warm_start_y(OSQPWorkspace* work, const c_float* y) {
    using namespace eis::qp;
    const c_int check = Check(work, y, y);
    if (check != 0) {
        return check;
    }
    work->state->settings.warm_start = 1;
    SetY(*work->state, y);
    return 0;
}
