// Solve times on the path-smoothing family: 15 frames (45 variables, 336 rows), 60 frames (180
// variables, 1326 rows) and 166 frames (498 variables, 3658 rows), cold and warm started. The
// "iterations" counter is the ADMM iteration count. The second argument picks the linear-system
// back end: 0 = what osqp_setup chooses (the reduced system for these problems), 1 = the full KKT
// system.
#include <benchmark/benchmark.h>

#include <vector>

#include "tests/support/PathProblem.h"
#ifndef EIS_QP_EXTERNAL
#include "qpsolver/src/Backend.h"
#endif

namespace eis::qp::testing {
namespace {

Workspace Make(QpProblem& problem, const OSQPSettings& settings, int64_t backend) {
    OSQPWorkspace* work = nullptr;
#ifndef EIS_QP_EXTERNAL
    if (backend == 1) {
        SetupWithBackend(&work, problem.Data(), &settings, Backend::kKkt);
        return Workspace(work);
    }
#endif
    (void)backend;
    osqp_setup(&work, problem.Data(), &settings);
    return Workspace(work);
}

void Report(benchmark::State& state, const OSQPWorkspace* work) {
    if (work == nullptr || work->info->status_val != OSQP_SOLVED) {
        state.SkipWithError("not solved");
        return;
    }
    state.counters["iterations"] = static_cast<double>(work->info->iter);
    state.counters["rows"] = static_cast<double>(work->data->m);
}

// Setup (copy, scaling, ordering, factorisation), a cold solve and cleanup: a fresh window.
void BM_SetupAndSolve(benchmark::State& state) {
    QpProblem problem = PathSmoothingProblem(state.range(0));
    const OSQPSettings settings = SmootherSettings();
    Workspace work;
    for (auto _ : state) {
        work = Make(problem, settings, state.range(1));
        osqp_solve(work.get());
        benchmark::DoNotOptimize(work->solution->x[0]);
    }
    Report(state, work.get());
}

// Warm started from the solution of the same problem, as when consecutive windows barely move.
void BM_WarmSolve(benchmark::State& state) {
    QpProblem problem = PathSmoothingProblem(state.range(0));
    Workspace work = Make(problem, SmootherSettings(), state.range(1));
    osqp_solve(work.get());
    const std::vector<c_float> x(work->solution->x, work->solution->x + problem.n());
    const std::vector<c_float> y(work->solution->y, work->solution->y + problem.m());
    for (auto _ : state) {
        osqp_warm_start(work.get(), x.data(), y.data());
        osqp_solve(work.get());
        benchmark::DoNotOptimize(work->solution->x[0]);
    }
    Report(state, work.get());
}

// The camera45 fixture, for comparison with the reference figures recorded with it. Without
// solve, setup and cleanup alone: the fixed cost of a window.
void Camera45(benchmark::State& state, bool solve) {
    QpProblem problem;
    if (!LoadFixture("camera45.txt", problem)) {
        state.SkipWithError("fixture missing");
        return;
    }
    const OSQPSettings settings = SmootherSettings();
    Workspace work;
    for (auto _ : state) {
        work = Make(problem, settings, state.range(0));
        if (solve) {
            osqp_solve(work.get());
        }
        benchmark::DoNotOptimize(work->solution->x[0]);
    }
    if (solve) {
        Report(state, work.get());
    }
}

void BM_Camera45SetupAndSolve(benchmark::State& state) {
    Camera45(state, true);
}

void BM_Camera45Setup(benchmark::State& state) {
    Camera45(state, false);
}

#ifndef EIS_QP_EXTERNAL
#define EIS_QP_BACKENDS \
    { 0, 1 }
#else
#define EIS_QP_BACKENDS \
    { 0 }
#endif
BENCHMARK(BM_SetupAndSolve)
    ->ArgsProduct({{15, 60, 166}, EIS_QP_BACKENDS})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Camera45SetupAndSolve)->ArgsProduct({EIS_QP_BACKENDS})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Camera45Setup)->ArgsProduct({EIS_QP_BACKENDS})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WarmSolve)
    ->ArgsProduct({{15, 60, 166}, EIS_QP_BACKENDS})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace eis::qp::testing

BENCHMARK_MAIN();
