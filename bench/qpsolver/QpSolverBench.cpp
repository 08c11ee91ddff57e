// Solve times on the path-smoothing family: 15 frames (45 variables, 336 rows) and 166 frames
// (498 variables), cold and warm started. The "iterations" counter is the ADMM iteration count.
#include <benchmark/benchmark.h>

#include <vector>

#include "qpsolver/PathProblem.h"

namespace eis::qp::testing {
namespace {

void Report(benchmark::State& state, const OSQPWorkspace* work) {
    state.counters["iterations"] = static_cast<double>(work->info->iter);
    state.counters["rows"] = static_cast<double>(work->data->m);
    if (work->info->status_val != OSQP_SOLVED) {
        state.SkipWithError("not solved");
    }
}

// Setup (scaling, ordering, factorisation) plus a cold solve: what a fresh window costs.
void BM_SetupAndSolve(benchmark::State& state) {
    QpProblem problem = PathSmoothingProblem(state.range(0));
    const OSQPSettings settings = SmootherSettings();
    Workspace work;
    for (auto _ : state) {
        c_int code = -1;
        work = SetUpWorkspace(problem, settings, code);
        osqp_solve(work.get());
        benchmark::DoNotOptimize(work->solution->x[0]);
    }
    Report(state, work.get());
}

// Warm started from the solution of the same problem, as when consecutive windows barely move.
void BM_WarmSolve(benchmark::State& state) {
    QpProblem problem = PathSmoothingProblem(state.range(0));
    c_int code = -1;
    Workspace work = SetUpWorkspace(problem, SmootherSettings(), code);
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

BENCHMARK(BM_SetupAndSolve)->Arg(15)->Arg(166)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WarmSolve)->Arg(15)->Arg(166)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace eis::qp::testing

BENCHMARK_MAIN();
