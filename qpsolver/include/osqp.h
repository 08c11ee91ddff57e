/*
 * Quadratic programme solver with the OSQP 0.6 C interface.
 *
 *   minimise 0.5 x'Px + q'x  subject to  l <= Ax <= u
 *
 * P is n x n, positive semidefinite, and holds only its upper triangle (diagonal included) in
 * compressed sparse columns; A is m x n. Bounds of +-OSQP_INFTY mean "no bound". osqp_setup copies
 * the data and allocates everything the workspace needs; osqp_solve allocates nothing.
 *
 * Usable from C and C++. Every function returns a code (0 = success), never throws.
 * Thread safety: there is no global state; a workspace must be used by one thread at a time, and
 * distinct workspaces may be used concurrently.
 */
#ifndef EIS_QPSOLVER_OSQP_H
#define EIS_QPSOLVER_OSQP_H

#include <stdlib.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef long long c_int; /* 64-bit integer */
typedef double c_float;  /* double precision */

#ifndef c_malloc
#define c_malloc malloc
#endif
#ifndef c_calloc
#define c_calloc calloc
#endif
#ifndef c_free
#define c_free free
#endif

#define OSQP_VERSION "0.6.3"

/* "No bound" value, and the fill value of x and y when a problem has no solution. The fill value is
 * an ordinary finite number (0x7fc00000 read as an integer), kept for byte-identical output. */
#define OSQP_INFTY ((c_float)1e30)
#define OSQP_NAN ((c_float)0x7fc00000)

/* Solve outcomes (info->status_val). */
#define OSQP_DUAL_INFEASIBLE_INACCURATE (4)
#define OSQP_PRIMAL_INFEASIBLE_INACCURATE (3)
#define OSQP_SOLVED_INACCURATE (2)
#define OSQP_SOLVED (1)
#define OSQP_MAX_ITER_REACHED (-2)
#define OSQP_PRIMAL_INFEASIBLE (-3)
#define OSQP_DUAL_INFEASIBLE (-4)
#define OSQP_SIGINT (-5)
#define OSQP_TIME_LIMIT_REACHED (-6)
#define OSQP_NON_CVX (-7)
#define OSQP_UNSOLVED (-10)

/* Failures returned by the functions (0 = success). */
enum osqp_error_type {
    OSQP_DATA_VALIDATION_ERROR = 1,
    OSQP_SETTINGS_VALIDATION_ERROR,
    OSQP_LINSYS_SOLVER_LOAD_ERROR,
    OSQP_LINSYS_SOLVER_INIT_ERROR,
    OSQP_NONCVX_ERROR,
    OSQP_MEM_ALLOC_ERROR,
    OSQP_WORKSPACE_NOT_INIT_ERROR
};

/* Linear system back ends. Only the sparse LDL' one is bundled; the external one is reported as
 * not loadable (OSQP_LINSYS_SOLVER_LOAD_ERROR). */
enum linsys_solver_type { QDLDL_SOLVER, MKL_PARDISO_SOLVER };

/* Compressed sparse column matrix (nz = -1) with 0-based indices. */
typedef struct {
    c_int nzmax; /* number of stored entries */
    c_int m;     /* rows */
    c_int n;     /* columns */
    c_int* p;    /* column pointers, n + 1 entries */
    c_int* i;    /* row indices, nzmax entries */
    c_float* x;  /* values, nzmax entries */
    c_int nz;    /* -1 for compressed columns */
} csc;

typedef struct {
    c_int n;    /* variables */
    c_int m;    /* constraints */
    csc* P;     /* upper triangle of the cost matrix, n x n */
    csc* A;     /* constraint matrix, m x n */
    c_float* q; /* linear cost, n */
    c_float* l; /* lower bounds, m */
    c_float* u; /* upper bounds, m */
} OSQPData;

typedef struct {
    c_float rho;                    /* ADMM step */
    c_float sigma;                  /* regularisation of the x block */
    c_int scaling;                  /* Ruiz rounds, 0 = off */
    c_int adaptive_rho;             /* 0 or 1 */
    c_int adaptive_rho_interval;    /* iterations between rho checks, 0 = automatic */
    c_float adaptive_rho_tolerance; /* change factor that triggers a new rho */
    c_int max_iter;
    c_float eps_abs;
    c_float eps_rel;
    c_float eps_prim_inf;
    c_float eps_dual_inf;
    c_float alpha; /* relaxation, strictly between 0 and 2 */
    enum linsys_solver_type linsys_solver;
    c_float delta;            /* polishing regularisation */
    c_int polish;             /* polishing is not bundled: must be 0 */
    c_int polish_refine_iter; /* polishing refinement steps */
    c_int verbose;            /* accepted, nothing is printed */
    c_int scaled_termination; /* test residuals in scaled units */
    c_int check_termination;  /* iterations between termination checks, 0 = never */
    c_int warm_start;         /* keep the iterates between solves */
} OSQPSettings;

typedef struct {
    c_float* x; /* primal solution, n */
    c_float* y; /* dual solution (Lagrange multipliers of l <= Ax <= u), m */
} OSQPSolution;

typedef struct {
    c_int iter;       /* iteration of the last residual evaluation */
    char status[32];  /* text of status_val */
    c_int status_val; /* one of the OSQP_* outcomes */
    c_int status_polish;
    c_float obj_val;
    c_float pri_res;
    c_float dua_res;
    c_int rho_updates;
    c_float rho_estimate;
} OSQPInfo;

struct OSQPSolverState; /* private to the solver */

typedef struct {
    OSQPData* data;         /* scaled copy of the problem */
    OSQPSettings* settings; /* copy of the settings in use */
    OSQPSolution* solution;
    OSQPInfo* info;
    c_float* delta_y; /* primal infeasibility certificate (unit infinity norm), m */
    c_float* delta_x; /* dual infeasibility certificate (unit infinity norm), n */
    struct OSQPSolverState* state;
} OSQPWorkspace;

/* Version of the interface implemented, "0.6.3". */
const char* osqp_version(void);

/* Fills every field with its default value. */
void osqp_set_default_settings(OSQPSettings* settings);

/* Validates and copies the data, scales it and factorises the linear system. On success *workp
 * owns a new workspace. When a failure happens after validation (codes 4 to 6) *workp is still
 * set and must be released with osqp_cleanup; otherwise it is left untouched. */
c_int osqp_setup(OSQPWorkspace** workp, const OSQPData* data, const OSQPSettings* settings);

/* Runs ADMM; the outcome is in work->info and work->solution. Returns 0, 1 when the linear
 * system could not be refactorised, or OSQP_WORKSPACE_NOT_INIT_ERROR. */
c_int osqp_solve(OSQPWorkspace* work);

/* Start the next solve from x and y (user units); z is set to Ax. */
c_int osqp_warm_start(OSQPWorkspace* work, const c_float* x, const c_float* y);

/* Start the next solve from x (user units); y is kept, z is set to Ax. */
c_int osqp_warm_start_x(OSQPWorkspace* work, const c_float* x);

/* Start the next solve from y (user units); x and z are kept. */
c_int osqp_warm_start_y(OSQPWorkspace* work, const c_float* y);

/* Releases the workspace; null is accepted. */
c_int osqp_cleanup(OSQPWorkspace* work);

/* Allocates (with c_malloc) a csc header over caller-owned arrays; release it with c_free. */
csc* csc_matrix(c_int m, c_int n, c_int nzmax, c_float* x, c_int* i, c_int* p);

#ifdef __cplusplus
}
#endif

#endif /* EIS_QPSOLVER_OSQP_H */
