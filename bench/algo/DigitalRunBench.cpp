// One kind-3 run (EisAlgoRun) for delayNum 10 (n = 15) with 200 feature points per frame, whole
// and split into the gyro run, the feature measurement of the window and the two feature solves.
// The stream advances by calStep frames before each timed run, so every run is a warm one.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "algo/V3AlgoDigital.h"
#include "algo/V3DigitalData.h"
#include "tests/algo/DigitalRun.h"

namespace {

FeatureStreamSetup BenchSetup() {
    FeatureStreamSetup setup;  // 20 x 10 = 200 feature points per frame
    setup.gyro = {{0, 0.003, 2.3, 0.0}, {1, 0.002, 3.1, 0.5}, {2, 0.001, 2.7, 1.5}};
    setup.jitter = [](double t) {
        return Point2d{1.5 * std::sin(2.0 * M_PI * 4.7 * t), 1.2 * std::sin(2.0 * M_PI * 6.1 * t)};
    };
    return setup;
}

// A kind-3 stream settled past its first runs; Advance brings the frames of the next run.
struct WarmDigitalStream {
    WarmDigitalStream() : run(BenchSetup(), PlanD10()) { run.StepUntil(60); }
    int32_t Advance() {
        for (int32_t k = 0; k < 3; ++k) {
            run.stream.AssembleFrame(run.ring, ++frame);
        }
        return frame;
    }
    DigitalRun run;
    int32_t frame = 60;
};

void BM_EisAlgoRun(benchmark::State& state) {
    WarmDigitalStream w;
    for (auto _ : state) {
        state.PauseTiming();
        const int32_t cur = w.Advance();
        state.ResumeTiming();
        w.run.algorithm->EisAlgoRun(&w.run.ring, cur, &w.run.info);
    }
}
BENCHMARK(BM_EisAlgoRun)->Unit(benchmark::kMicrosecond);

// The gyro part: the same run of a kind-1 algorithm over the same stream.
void BM_GyroRun(benchmark::State& state) {
    WarmDigitalStream w;
    std::shared_ptr<V3Algo> gyro = std::static_pointer_cast<V3Algo>(CreateConfigured(1, PlanD10()));
    for (auto _ : state) {
        state.PauseTiming();
        const int32_t cur = w.Advance();
        state.ResumeTiming();
        gyro->ImuAlgoRun(&w.run.ring, cur, &w.run.info);
    }
}
BENCHMARK(BM_GyroRun)->Unit(benchmark::kMicrosecond);

// The feature measurement of the window after the gyro run: rebuilt boundary warp, displacement
// of the eight newest frames against their predecessors, margins and sampling.
void BM_FeatureMeasurement(benchmark::State& state) {
    WarmDigitalStream w;
    const int32_t cur = w.Advance();
    w.run.algorithm->EisAlgoRun(&w.run.ring, cur, &w.run.info);
    V3DigitalData data;
    const EISV3FrameProcess& process = w.run.algorithm->Inner().FrameProcess();
    for (auto _ : state) {
        data.InitWindow(10, process.windowNum);
        data.prepareAgloV3Data(w.run.ring, process.horizonNum, cur);
    }
}
BENCHMARK(BM_FeatureMeasurement)->Unit(benchmark::kMicrosecond);

// The two feature solves of a sampled window: objective, constraints and the X and Y solves.
void BM_FeatureSolves(benchmark::State& state) {
    WarmDigitalStream w;
    const int32_t cur = w.Advance();
    w.run.algorithm->EisAlgoRun(&w.run.ring, cur, &w.run.info);
    for (auto _ : state) {
        w.run.algorithm->V3EISexecuteAlgo();
    }
}
BENCHMARK(BM_FeatureSolves)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
