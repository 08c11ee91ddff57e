/* A plain C caller of the solver interface: builds a problem with csc_matrix, solves it, warm
 * starts it and cleans up. Exits non-zero on any mismatch. */
#include <math.h>
#include <stdio.h>

#include "osqp.h"

/* The tolerance is absolute and looser than the 1e-6 given to the solver, so a small remaining
   error still counts as a match. */
static int Near(c_float a, c_float b) {
    return fabs(a - b) < 1e-4;
}

int main(void) {
    /* min 0.5 |x|^2 s.t. x1 + x2 = 1: x = (0.5, 0.5), y = -0.5. */
    c_float P_x[2] = {1.0, 1.0};
    c_int P_i[2] = {0, 1};
    c_int P_p[3] = {0, 1, 2};
    c_float A_x[2] = {1.0, 1.0};
    /* Compressed column storage: A_p delimits the entries of each column and A_i holds their rows,
       so both entries land in row 0 and form the single row (1, 1). */
    c_int A_i[2] = {0, 0};
    c_int A_p[3] = {0, 1, 2};
    c_float q[2] = {0.0, 0.0};
    c_float l[1] = {1.0};
    c_float u[1] = {1.0};
    OSQPSettings* settings = (OSQPSettings*)c_malloc(sizeof(OSQPSettings));
    OSQPData* data = (OSQPData*)c_malloc(sizeof(OSQPData));
    OSQPWorkspace* work = NULL;
    int failures = 0;
    /* Exit code 2 tells a failed allocation apart from a mismatch, which exits with 1. */
    if (settings == NULL || data == NULL) {
        return 2;
    }
    data->n = 2;
    data->m = 1;
    data->P = csc_matrix(2, 2, 2, P_x, P_i, P_p);
    data->A = csc_matrix(1, 2, 2, A_x, A_i, A_p);
    data->q = q;
    data->l = l;
    data->u = u;
    osqp_set_default_settings(settings);
    settings->eps_abs = 1e-6;
    settings->eps_rel = 1e-6;

    failures += osqp_setup(&work, data, settings) != 0;
    failures += work == NULL;
    if (work != NULL) {
        failures += osqp_solve(work) != 0;
        failures += work->info->status_val != OSQP_SOLVED;
        failures += !Near(work->solution->x[0], 0.5) || !Near(work->solution->x[1], 0.5);
        /* Stationarity requires x + A'y = 0, that is 0.5 + y = 0, hence the negative multiplier. */
        failures += !Near(work->solution->y[0], -0.5);
        failures += osqp_warm_start_x(work, work->solution->x) != 0;
        failures += osqp_solve(work) != 0 || work->info->status_val != OSQP_SOLVED;
        printf("%s after %lld iterations, objective %g (version %s)\n", work->info->status,
               work->info->iter, work->info->obj_val, osqp_version());
    }
    failures += osqp_cleanup(work) != 0;
    /* The index and value arrays live on the stack of main, so only the struct obtained from
       csc_matrix is released here. */
    c_free(data->P);
    c_free(data->A);
    c_free(data);
    c_free(settings);
    return failures == 0 ? 0 : 1;
}
