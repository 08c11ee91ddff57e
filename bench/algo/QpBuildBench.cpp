// Cost of building one run's objective and constraints, dense, for small and largest windows.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "algo/CompressedColumns.h"
#include "algo/Optimization.h"
#include "algo/Restriction.h"

namespace {

// Builds a 1 x n row of a sine with 0.3 rad per column, about 21 columns per period: a window of
// 15 covers less than one period, one of 166 nearly eight. The values depend only on the
// arguments, so repeated runs build the same problem.
kolm::NdimArray<double> WavyRow(int32_t n, double amplitude, double phase) {
    kolm::NdimArray<double> row = kolm::NdimArray<double>::zeros(1, n);
    for (int32_t i = 0; i < n; ++i) {
        row(0, i) = amplitude * std::sin(0.3 * i + phase);
    }
    return row;
}

kolm::NdimArray<double> Constant(int32_t n, double value) {
    kolm::NdimArray<double> row = kolm::NdimArray<double>::zeros(1, n);
    row.fill(value);
    return row;
}

kolm::NdimArray<int32_t> ConstantInt(int32_t n, int32_t value) {
    kolm::NdimArray<int32_t> row = kolm::NdimArray<int32_t>::zeros(1, n);
    row.fill(value);
    return row;
}

// Makes a synthetic window whose rows all have n columns, one per frame, so that the builders can
// be timed without a recording or a ring. It holds no random data, which keeps the benchmarks
// comparable with each other.
GypArryDataTag MakeWindow(int32_t n) {
    GypArryDataTag d;
    for (int32_t k = 0; k < 3; ++k) {
        d.midRot[k] = WavyRow(n, 0.01, k);
        // Start and end rotations are the middle one shifted by 0.1 rad of phase either way, so
        // the three differ slightly within a frame.
        d.startRot[k] = WavyRow(n, 0.01, k + 0.1);
        d.endRot[k] = WavyRow(n, 0.01, k - 0.1);
    }
    for (int32_t k = 0; k < 2; ++k) {
        d.oisStart[k] = WavyRow(n, 3.0, k);
        // The end phase is one more than the start phase, so oisEnd[0] has the same values as
        // oisStart[1].
        d.oisEnd[k] = WavyRow(n, 3.0, k + 1);
    }
    // The paddings agree with the sizes below: (1920 - 1728) / 2 = 96 and (1080 - 972) / 2 = 54.
    // Change them together.
    d.padX = Constant(n, 96.0);
    d.padY = Constant(n, 54.0);
    d.padXCopy = Constant(n, 96.0);
    d.padYCopy = Constant(n, 54.0);
    d.inWidth = ConstantInt(n, 1920);
    d.inHeight = ConstantInt(n, 1080);
    d.cropWidth = ConstantInt(n, 1728);
    d.cropHeight = ConstantInt(n, 972);
    d.focalLength = Constant(n, 1500.0);
    // One record per column; the nine values in the middle form an identity matrix.
    d.satRecords.assign(n, SatRecord{0.0, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 0.0});
    return d;
}

// The inputs and builders shared by the three whole-problem benchmarks, so that they time the same
// problem. Members are initialised in declaration order, and n must stay first because window and
// process are computed from it. The third value of process is n - 8 above ten frames: 7 for n = 15
// and 158 for n = 166.
struct Problem {
    explicit Problem(int32_t windowSize)
        : n(windowSize), window(MakeWindow(n)), process{3, 7, n > 10 ? n - 8 : 5, 2, n}, pinned(2) {
        AlgoInfo info{};
        for (int32_t k = 0; k < 3; ++k) {
            info.path3D[k] = {5.0f, 20.0f, 20.0f, 0.0f, 1.0f};
        }
        info.weightMode = 6.0f;
        // The weights are set once here, before a timing loop can call the objective's builders.
        objective.SetParams(&info);
    }
    int32_t n;
    GypArryDataTag window;
    EISV3FrameProcess process;
    std::vector<GyroDataStruct> pinned;
    Optimization objective;
    Restriction restriction;
};

// P, q and both constraint sets as dense arrays: the reference path.
void BM_BuildQp(benchmark::State& state) {
    // Built ahead of the loop, so making the window and setting the weights are not timed.
    Problem p(static_cast<int32_t>(state.range(0)));
    const int32_t n = p.n;
    GypArryDataTag& window = p.window;
    EISV3FrameProcess& process = p.process;
    std::vector<GyroDataStruct>& pinned = p.pinned;
    Optimization& objective = p.objective;
    Restriction& restriction = p.restriction;
    for (auto _ : state) {
        // The result arrays are local to the iteration, so their allocation and release are part
        // of the measured cost.
        kolm::NdimArray<double> P = objective.BuildSquareMatrix(window, process);
        kolm::NdimArray<double> q = objective.BuildLinearMatrix(window);
        ConstraintsMatrix inequality;
        restriction.InequalityConstraints(inequality, window, n);
        ConstraintsMatrix equality;
        // The last argument is the run count, held at 1 so that each iteration builds the same
        // equality constraints.
        restriction.EqualityConstraints(equality, pinned, process, 1);
        // Keeps the compiler from dropping the builds as unused work.
        benchmark::DoNotOptimize(P.data());
        benchmark::DoNotOptimize(q.data());
        benchmark::DoNotOptimize(inequality.matrix.data());
        benchmark::DoNotOptimize(equality.matrix.data());
    }
}

// The dense path followed by the conversion the solver needs (upper triangle of P, A stacked).
void BM_BuildQpDenseThenCompress(benchmark::State& state) {
    Problem p(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        kolm::NdimArray<double> P = p.objective.BuildSquareMatrix(p.window, p.process);
        kolm::NdimArray<double> q = p.objective.BuildLinearMatrix(p.window);
        ConstraintsMatrix inequality, equality;
        p.restriction.InequalityConstraints(inequality, p.window, p.n);
        p.restriction.EqualityConstraints(equality, p.pinned, p.process, 1);
        // The empty second array means nothing is stacked below P, and true keeps only its upper
        // triangle. The next call stacks the equality rows under the inequality rows and keeps the
        // whole matrix.
        CompressedColumns upper = CompressDense(P, kolm::NdimArray<double>(), true);
        CompressedColumns a = CompressDense(inequality.matrix, equality.matrix, false);
        benchmark::DoNotOptimize(upper.values.data());
        benchmark::DoNotOptimize(a.values.data());
        benchmark::DoNotOptimize(q.data());
    }
}

// The same solver input built directly in compressed columns.
void BM_BuildQpCompressed(benchmark::State& state) {
    Problem p(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        CompressedColumns upper = p.objective.BuildSquareUpperCompressed(p.window, p.process);
        kolm::NdimArray<double> q = p.objective.BuildLinearMatrix(p.window);
        ConstraintsMatrix equality;
        // The equality constraints must be built first, since InequalityCompressed takes them as
        // input to put both sets into the one matrix a.
        p.restriction.EqualityConstraints(equality, p.pinned, p.process, 1);
        CompressedColumns a;
        kolm::NdimArray<double> bound;
        p.restriction.InequalityCompressed(a, bound, p.window, p.n, equality);
        benchmark::DoNotOptimize(upper.values.data());
        benchmark::DoNotOptimize(a.values.data());
        benchmark::DoNotOptimize(q.data());
    }
}

// Each builder alone, to see which one dominates.
void BM_SquareMatrix(benchmark::State& state) {
    const int32_t n = static_cast<int32_t>(state.range(0));
    GypArryDataTag window = MakeWindow(n);
    AlgoInfo info{};
    for (int32_t k = 0; k < 3; ++k) {
        info.path3D[k] = {5.0f, 20.0f, 20.0f, 0.0f, 1.0f};
    }
    info.weightMode = 6.0f;
    // For n = 15 this equals the process of Problem; for n = 166 the third value stays 7 where
    // Problem has 158, so the two time different settings at that size.
    EISV3FrameProcess process{3, 7, 7, 2, n};
    Optimization objective;
    objective.SetParams(&info);
    for (auto _ : state) {
        kolm::NdimArray<double> P = objective.BuildSquareMatrix(window, process);
        benchmark::DoNotOptimize(P.data());
    }
}

void BM_Inequality(benchmark::State& state) {
    const int32_t n = static_cast<int32_t>(state.range(0));
    GypArryDataTag window = MakeWindow(n);
    // No weights are set here: the inequality constraints are built from the window and its size
    // alone.
    Restriction restriction;
    for (auto _ : state) {
        ConstraintsMatrix inequality;
        restriction.InequalityConstraints(inequality, window, n);
        benchmark::DoNotOptimize(inequality.matrix.data());
    }
}

}  // namespace

// All five use the same two sizes, so results can be compared size by size: the
// dense-then-compress time less the BM_BuildQp time is roughly the price of the conversion.
BENCHMARK(BM_BuildQp)->Arg(15)->Arg(166)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildQpDenseThenCompress)->Arg(15)->Arg(166)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildQpCompressed)->Arg(15)->Arg(166)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SquareMatrix)->Arg(15)->Arg(166)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Inequality)->Arg(15)->Arg(166)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
