// One warm kind-1 run on a sampled handheld window: as the worker makes it (window fill, solve,
// output frames written back), its solve side, and that split into the build of the objective
// and constraints, the solver set-up and the warm-started solve; for the window of
// delayNum 10 (n = 15) and for the largest window the solver's histories hold (n = 166).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "algo/OsqpParam.h"
#include "algo/OsqpSolver.h"
#include "algo/V3Algo.h"
#include "tests/algo/AlgoRing.h"

namespace {

// The delay plan of window n: calStep 3, two pinned values, the output the newest half.
AlgoDelayConfig PlanOf(int32_t n) {
    if (n == 15) {
        return PlanD10();
    }
    const int32_t lookAhead = n / 2 - 1;
    return AlgoDelayConfig{lookAhead + 3, 3, lookAhead, n - lookAhead - 1, 2, n};
}

// Exposes the window fill of a run, so that the benchmarks time only the solve side of it.
class SampledAlgo : public V3Algo {
  public:
    void Sample(FrameRing& ring, int32_t frame, const AlgoInfo& info) {
        InitRun(&info);
        m_data->prepareAgloV3Data(ring, frame);
    }
};

// A kind-1 stream over a shaking recording: every Advance brings calStep new frames and samples
// the next run's window; Finish completes that run (solve, pinning, histories), so that every
// run is warm-started as in a stream.
class WarmStream {
  public:
    explicit WarmStream(int32_t n)
        : m_ring(EmptyRing()), m_info(DefaultWeights(PlanOf(n).delayNum)) {
        const AlgoDelayConfig plan = PlanOf(n);
        algorithm.SetDelayNum(plan.delayNum);
        algorithm.CreateRestriction();
        algorithm.SetFrameProcess(plan);
        m_scene.motion = [](double t, double a[3]) {
            a[0] = 0.003 * std::sin(2.0 * M_PI * 7.0 * t) + 0.05 * t;
            a[1] = 0.004 * std::sin(2.0 * M_PI * 3.0 * t + 1.0);
            a[2] = 0.002 * std::sin(2.0 * M_PI * 11.0 * t);
        };
        for (m_frame = 0; m_frame < n; ++m_frame) {
            FillFrame(m_ring, m_frame, m_scene);
        }
        for (int32_t run = 0; run < 3; ++run) {
            Advance();
            Finish();
        }
    }

    void Advance() {
        AddFrames();
        algorithm.Sample(m_ring, m_frame - 1, m_info);
    }
    void Finish() { algorithm.V3EISexecuteAlgo(); }
    // The calStep frames a run waits for.
    void AddFrames() {
        for (int32_t k = 0; k < algorithm.FrameProcess().calStep; ++k, ++m_frame) {
            FillFrame(m_ring, m_frame, m_scene);
        }
    }
    // A run as the worker makes it on the frames added: the window fill, the solve and the
    // write-back of the output frames, their warps included.
    void RunOnRing() { algorithm.ImuAlgoRun(&m_ring, m_frame - 1, &m_info); }
    const AlgoInfo& Info() const { return m_info; }

    SampledAlgo algorithm;

  private:
    FrameRing m_ring;
    AlgoInfo m_info;
    RingScene m_scene;
    int32_t m_frame = 0;
};

// The run's problem built from the sampled window, as V3EISexecuteAlgo builds it.
OsqpProblem Build(const WarmStream& w, Optimization& objective, Restriction& restriction) {
    const GypArryDataTag& window = w.algorithm.Data()->Data();
    const EISV3FrameProcess& process = w.algorithm.FrameProcess();
    OsqpProblem problem;
    problem.upperP = objective.BuildSquareUpperCompressed(window, process);
    problem.q = objective.BuildLinearMatrix(window);
    ConstraintsMatrix equality;
    restriction.EqualityConstraints(equality, w.algorithm.PinnedValues(), process,
                                    w.algorithm.RunCount());
    restriction.InequalityCompressed(problem.a, problem.inequalityBound, window, process.windowNum,
                                     equality);
    problem.equalityBound = equality.bound;
    return problem;
}

// The solver's input over the problem and the run's settings.
struct SolverData {
    explicit SolverData(OsqpProblem& problem) : param(problem, problem.upperP.cols, "OsqpRun") {
        FixedSolveSettings(settings, "OsqpRun");
    }
    osqp_Param param;
    OSQPSettings settings;
};

// Build, set-up and solve of one warm run, with the shift and output of the path.
void BM_KindOneRun(benchmark::State& state) {
    WarmStream w(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        w.Advance();
        state.ResumeTiming();
        w.Finish();
        benchmark::DoNotOptimize(w.algorithm.OutputPath().data());
    }
    state.counters["status"] = w.algorithm.OsqpRetStatus();
}

// The worker's whole run: window fill, build, set-up, solve and the output frames written back.
void BM_KindOneWorkerRun(benchmark::State& state) {
    WarmStream w(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        w.AddFrames();
        state.ResumeTiming();
        w.RunOnRing();
    }
    state.counters["status"] = w.algorithm.OsqpRetStatus();
}

// One piece of the run, timed on each new window; the run is then completed untimed.
template <typename Piece>
void TimePiece(benchmark::State& state, Piece piece) {
    WarmStream w(static_cast<int32_t>(state.range(0)));
    Optimization objective;
    objective.SetParams(&w.Info());
    Restriction restriction;
    for (auto _ : state) {
        state.PauseTiming();
        w.Advance();
        OsqpProblem problem = Build(w, objective, restriction);
        piece(state, w, objective, restriction, problem);
        w.Finish();
        state.ResumeTiming();
    }
}

void BM_Build(benchmark::State& state) {
    TimePiece(state, [](benchmark::State& s, WarmStream& w, Optimization& objective,
                        Restriction& restriction, OsqpProblem&) {
        s.ResumeTiming();
        OsqpProblem problem = Build(w, objective, restriction);
        benchmark::DoNotOptimize(problem.a.values.data());
        s.PauseTiming();
    });
}

void BM_Setup(benchmark::State& state) {
    TimePiece(state, [](benchmark::State& s, WarmStream&, Optimization&, Restriction&,
                        OsqpProblem& problem) {
        SolverData d(problem);
        OSQPWorkspace* work = nullptr;
        s.ResumeTiming();
        osqp_setup(&work, d.param.Data(), &d.settings);
        s.PauseTiming();
        osqp_cleanup(work);
    });
}

// The solve from the run's warm start (the shifted previous solution, zero duals).
void BM_Solve(benchmark::State& state) {
    int64_t iterations = 0;
    TimePiece(state, [&iterations](benchmark::State& s, WarmStream& w, Optimization&, Restriction&,
                                   OsqpProblem& problem) {
        SolverData d(problem);
        OSQPWorkspace* work = nullptr;
        osqp_setup(&work, d.param.Data(), &d.settings);
        const std::vector<c_float> zeroDual(d.param.Constraints(), 0.0);
        s.ResumeTiming();
        osqp_warm_start(work, w.algorithm.Solver()->WarmStart(), zeroDual.data());
        osqp_solve(work);
        s.PauseTiming();
        iterations += work->info->iter;
        osqp_cleanup(work);
    });
    state.counters["iterations"] =
        benchmark::Counter(static_cast<double>(iterations), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_KindOneRun)
    ->Arg(15)
    ->Arg(166)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_KindOneWorkerRun)
    ->Arg(15)
    ->Arg(166)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Build)
    ->Arg(15)
    ->Arg(166)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Setup)
    ->Arg(15)
    ->Arg(166)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Solve)
    ->Arg(15)
    ->Arg(166)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
