// Cost of one boot/wait hand-off to a single worker: what the smoothing driver pays per frame on
// top of its own work. The task is empty, so the figure is the two-semaphore round trip itself.
#include <benchmark/benchmark.h>
#include <sched.h>

#include "common/thread/mthread/MThread.h"

namespace {

void EmptyTask(void* arg, int32_t) {
    benchmark::DoNotOptimize(arg);
}

// Argument: bind-core flag of the pool (1 is what a started stream uses; it also pins this thread).
void BM_BootWaitRoundTrip(benchmark::State& state) {
    cpu_set_t affinity;
    sched_getaffinity(0, sizeof(affinity), &affinity);
    const MThreadConfig config{static_cast<int32_t>(state.range(0)), 0, "mthread_bench"};
    MThreadPool* pool = MThreadCreate(1, &config, nullptr);
    if (pool == nullptr) {
        state.SkipWithError("pool creation failed");
        return;
    }
    int payload = 0;
    for (auto _ : state) {
        MThreadBoot(pool, 0, EmptyTask, &payload);
        MThreadWait(pool, 0);
    }
    MThreadDestroy(pool);
    sched_setaffinity(0, sizeof(affinity), &affinity);
}
BENCHMARK(BM_BootWaitRoundTrip)->Arg(0)->Arg(1)->UseRealTime();

// The same calls with a null pool: the inline path, for comparison.
void BM_NullPoolBootWait(benchmark::State& state) {
    int payload = 0;
    for (auto _ : state) {
        MThreadBoot(nullptr, 0, EmptyTask, &payload);
        MThreadWait(nullptr, 0);
    }
}
BENCHMARK(BM_NullPoolBootWait);

}  // namespace

BENCHMARK_MAIN();
