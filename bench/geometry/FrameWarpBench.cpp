// Per-frame warp cost: CalculateFrameWarp on the 27 x 35 grid with rolling-shutter correction
// and OIS, on a ring record whose lists have already grown.
#include <benchmark/benchmark.h>

#include "tests/geometry/WarpScene.h"
#include "tests/support/CountingAllocator.h"

namespace {

void BM_CalculateFrameWarp(benchmark::State& state) {
    frameInfo frame = MakeShakingFrame(static_cast<int>(state.range(0)));
    frame.disFlag = static_cast<int32_t>(state.range(1));
    frame.CalculateFrameWarp();
    const size_t before = AllocationCount();
    for (auto _ : state) {
        frame.m_smoothedCenter.z += 1e-7;
        frame.CalculateFrameWarp();
        benchmark::DoNotOptimize(frame.m_warpResult.diffX.data());
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(AllocationCount() - before), benchmark::Counter::kAvgIterations);
}

}  // namespace

// Arguments: oisFlag (1 rotation form, 2 shift form), disFlag (1 adds the second path).
BENCHMARK(BM_CalculateFrameWarp)->Args({2, 0})->Args({1, 0})->Args({2, 1});

BENCHMARK_MAIN();
