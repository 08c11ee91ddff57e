// The small entry points: version, default settings, cleanup, csc headers.
#include <cstdlib>

#include "qpsolver/include/osqp.h"
#include "qpsolver/src/WorkspaceMemory.h"

extern "C" const char* osqp_version(void) {
    return OSQP_VERSION;
}

extern "C" void osqp_set_default_settings(OSQPSettings* settings) {
    if (settings == nullptr) {
        return;
    }
    *settings = OSQPSettings{};
    settings->rho = 0.1;
    settings->sigma = 1e-6;
    settings->scaling = 10;
    settings->adaptive_rho = 1;
    // Zero leaves the interval automatic; with check_termination at 25, kRhoIntervalPerCheck makes
    // that 4 * 25 = 100 iterations.
    settings->adaptive_rho_interval = 0;
    settings->adaptive_rho_tolerance = 5.0;
    settings->max_iter = 4000;
    settings->eps_abs = 1e-3;
    settings->eps_rel = 1e-3;
    settings->eps_prim_inf = 1e-4;
    settings->eps_dual_inf = 1e-4;
    settings->alpha = 1.6;
    settings->linsys_solver = QDLDL_SOLVER;
    settings->delta = 1e-6;
    settings->polish = 0;
    settings->polish_refine_iter = 3;
    settings->verbose = 1;
    settings->scaled_termination = 0;
    settings->check_termination = 25;
    settings->warm_start = 1;
}

// Accepts a null workspace and returns 0 either way. The state is reached through work, so work
// must still be alive when this is called.
extern "C" c_int osqp_cleanup(OSQPWorkspace* work) {
    if (work != nullptr) {
        eis::qp::DestroyState(work->state);
    }
    return 0;
}

// The header borrows x, i and p without copying them, so they must outlive it; the final -1 marks
// compressed-column storage. Returns null when malloc fails.
extern "C" csc* csc_matrix(c_int m, c_int n, c_int nzmax, c_float* x, c_int* i, c_int* p) {
    auto* M = static_cast<csc*>(std::malloc(sizeof(csc)));
    if (M != nullptr) {
        *M = csc{nzmax, m, n, p, i, x, -1};
    }
    return M;
}
