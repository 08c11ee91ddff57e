/*
 * Walks the caller's problem and settings and reduces each to 0 or one error code. The data checks
 * are chained by short-circuit evaluation, so a later check may dereference what an earlier one
 * has established: dimensions first, then the structure of P, then its triangle, then A, q and the
 * bounds. Settings are judged on their own, without the data.
 */
#include "qpsolver/src/Validate.h"

#include <cmath>
#include <cstring>

namespace eis::qp {
namespace {

// Infinite entries pass, so a one-sided constraint can carry an infinite bound; only NaN fails.
bool FiniteOrInf(const c_float* v, c_int n) {
    for (c_int k = 0; k < n; ++k) {
        if (std::isnan(v[k])) {
            return false;
        }
    }
    return true;
}

// Pointers present, column pointers non-decreasing from 0, row indices inside [0, rows), values
// free of NaN.
bool ValidCsc(const csc* M, c_int rows, c_int cols) {
    if (M == nullptr || M->m != rows || M->n != cols || M->p == nullptr || M->p[0] != 0) {
        return false;
    }
    for (c_int j = 0; j < cols; ++j) {
        if (M->p[j + 1] < M->p[j]) {
            return false;
        }
    }
    // Non-negative, since the pointers start at 0 and never decrease. An empty matrix may
    // therefore leave i and x null.
    const c_int nnz = M->p[cols];
    if (nnz > 0 && (M->i == nullptr || M->x == nullptr)) {
        return false;
    }
    for (c_int k = 0; k < nnz; ++k) {
        if (M->i[k] < 0 || M->i[k] >= rows) {
            return false;
        }
    }
    return nnz == 0 || FiniteOrInf(M->x, nnz);
}

// Indexes through P.p and P.i unchecked, so it must run after ValidCsc has accepted P. Diagonal
// entries pass.
bool UpperTriangular(const csc& P) {
    for (c_int j = 0; j < P.n; ++j) {
        for (c_int p = P.p[j]; p < P.p[j + 1]; ++p) {
            if (P.i[p] > j) {
                return false;
            }
        }
    }
    return true;
}

bool ValidBounds(const OSQPData& d) {
    if (d.m == 0) {
        return true;
    }
    if (d.l == nullptr || d.u == nullptr || !FiniteOrInf(d.l, d.m) || !FiniteOrInf(d.u, d.m)) {
        return false;
    }
    for (c_int i = 0; i < d.m; ++i) {
        // Equal bounds are allowed and make the row an equality. NaN has to be excluded
        // beforehand, as this comparison would be false for it and let it through.
        if (d.l[i] > d.u[i]) {
            return false;
        }
    }
    return true;
}

bool IsFlag(c_int v) {
    return v == 0 || v == 1;
}

// A C caller may store any int in the enum field; read it as an int so that an out-of-range
// value is rejected rather than loaded as an invalid enumerator.
bool KnownLinsys(const OSQPSettings& s) {
    int raw = 0;
    static_assert(sizeof(raw) == sizeof(s.linsys_solver), "enum stored as int");
    std::memcpy(&raw, &s.linsys_solver, sizeof(raw));
    return raw == QDLDL_SOLVER || raw == MKL_PARDISO_SOLVER;
}

}  // namespace

c_int ValidateData(const OSQPData* data) {
    if (data == nullptr || data->n <= 0 || data->m < 0 || data->q == nullptr) {
        return OSQP_DATA_VALIDATION_ERROR;
    }
    const bool valid = ValidCsc(data->P, data->n, data->n) && UpperTriangular(*data->P) &&
                       ValidCsc(data->A, data->m, data->n) && FiniteOrInf(data->q, data->n) &&
                       ValidBounds(*data);
    return valid ? 0 : OSQP_DATA_VALIDATION_ERROR;
}

// Either eps_abs or eps_rel may be zero but not both: the strict comparisons in CheckTermination
// would then have no positive bound to stay below. The relaxation alpha lies strictly between 0
// and 2, and polish is accepted only when it is 0.
c_int ValidateSettings(const OSQPSettings* s) {
    if (s == nullptr) {
        return OSQP_SETTINGS_VALIDATION_ERROR;
    }
    // Written as "inside the range" so that NaN fails.
    const bool valid =
        s->rho > 0.0 && s->sigma > 0.0 && s->scaling >= 0 && IsFlag(s->adaptive_rho) &&
        s->adaptive_rho_interval >= 0 && s->adaptive_rho_tolerance >= 1.0 && s->max_iter > 0 &&
        s->eps_abs >= 0.0 && s->eps_rel >= 0.0 && !(s->eps_abs == 0.0 && s->eps_rel == 0.0) &&
        s->eps_prim_inf > 0.0 && s->eps_dual_inf > 0.0 && s->alpha > 0.0 && s->alpha < 2.0 &&
        KnownLinsys(*s) && s->delta > 0.0 && s->polish == 0 && s->polish_refine_iter >= 0 &&
        IsFlag(s->verbose) && IsFlag(s->scaled_termination) && s->check_termination >= 0 &&
        IsFlag(s->warm_start);
    return valid ? 0 : OSQP_SETTINGS_VALIDATION_ERROR;
}

}  // namespace eis::qp
