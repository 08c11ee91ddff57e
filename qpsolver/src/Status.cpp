/*
 * Turns a status code into the text, solution vectors and iterate state that a solve leaves
 * behind. StoreSolution reads the code back from info.status_val, so SetStatus has to run first.
 * From there HasSolution picks the path: either the iterates are unscaled into solX and solY, or
 * both are filled with OSQP_NAN and the iterates are zeroed.
 */
#include "qpsolver/src/Status.h"

#include <algorithm>
#include <cstring>

#include "qpsolver/src/SolverState.h"
#include "qpsolver/src/VectorOps.h"

namespace eis::qp {
namespace {

const char* StatusText(c_int status) {
    switch (status) {
        case OSQP_SOLVED:
            return "solved";
        case OSQP_SOLVED_INACCURATE:
            return "solved inaccurate";
        case OSQP_PRIMAL_INFEASIBLE:
            return "primal infeasible";
        case OSQP_PRIMAL_INFEASIBLE_INACCURATE:
            return "primal infeasible inaccurate";
        case OSQP_DUAL_INFEASIBLE:
            return "dual infeasible";
        case OSQP_DUAL_INFEASIBLE_INACCURATE:
            return "dual infeasible inaccurate";
        case OSQP_MAX_ITER_REACHED:
            return "maximum iterations reached";
        case OSQP_SIGINT:
            return "interrupted";
        case OSQP_TIME_LIMIT_REACHED:
            return "run time limit reached";
        case OSQP_NON_CVX:
            return "problem non convex";
        default:
            return "unsolved";
    }
}

// Scales v in place to a largest magnitude of 1, so (2, -4) becomes (0.5, -1). A zero vector stays
// as it is, which avoids dividing by zero.
void Normalise(c_float* v, c_int n) {
    const c_float norm = NormInf(v, n);
    if (norm > 0.0) {
        for (c_int k = 0; k < n; ++k) {
            v[k] /= norm;
        }
    }
}

}  // namespace

void SetStatus(OSQPInfo& info, c_int status) {
    info.status_val = status;
    // Twice per solve: a bounded copy rather than a formatted print.
    const char* text = StatusText(status);
    // Leaves one byte for the terminator, as memcpy does not add it; longer text is cut.
    const size_t length = std::min(std::strlen(text), sizeof(info.status) - 1);
    std::memcpy(info.status, text, length);
    info.status[length] = '\0';
}

// Stops such as the iteration or time limit also count, so their last iterate is stored.
bool HasSolution(c_int status) {
    return status != OSQP_PRIMAL_INFEASIBLE && status != OSQP_PRIMAL_INFEASIBLE_INACCURATE &&
           status != OSQP_DUAL_INFEASIBLE && status != OSQP_DUAL_INFEASIBLE_INACCURATE &&
           status != OSQP_NON_CVX;
}

void ColdStart(OSQPSolverState& s) {
    Fill(s.x, s.n(), 0.0);
    Fill(s.z, s.m(), 0.0);
    Fill(s.y.data(), s.m(), 0.0);
}

void StoreSolution(OSQPSolverState& s) {
    const c_int n = s.n();
    const c_int m = s.m();
    const c_int status = s.info.status_val;
    if (HasSolution(status)) {
        ElementProduct(s.scaling.D.data(), s.x, s.solX.data(), n);
        // The dual is unscaled by E and then by cinv, the primal by D alone.
        ElementProduct(s.scaling.E.data(), s.y.data(), s.solY.data(), m);
        for (c_int i = 0; i < m; ++i) {
            s.solY[i] *= s.scaling.cinv;
        }
        return;
    }
    Fill(s.solX.data(), n, OSQP_NAN);
    Fill(s.solY.data(), m, OSQP_NAN);
    if (status == OSQP_PRIMAL_INFEASIBLE || status == OSQP_PRIMAL_INFEASIBLE_INACCURATE) {
        Normalise(s.deltaY.data(), m);
    }
    if (status == OSQP_DUAL_INFEASIBLE || status == OSQP_DUAL_INFEASIBLE_INACCURATE) {
        Normalise(s.deltaX.data(), n);
    }
    // deltaX and deltaY are not reset here, so the certificate survives; a non-convex outcome gets
    // none.
    ColdStart(s);
}

}  // namespace eis::qp
