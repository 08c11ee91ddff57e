// Per-frame cost of the gyro side: one frame's worth of samples pushed through the data manager
// (16 samples at 500 Hz), then one lookup per warp-grid row (27 rows over the frame's readout).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/data/MotionTuning.h"
#include "data/GyroDataProcess.h"
#include "dataflow/DataFlow.h"

namespace {

// 16 samples at 2 ms steps cover 0 to 30 ms and 27 rows at 1 ms steps cover 0 to 26 ms, so every
// row lies within its own frame's samples; changing either count can break that.
constexpr int kSamplesPerFrame = 16;
constexpr uint64_t kSampleStepNs = 2'000'000;  // 500 Hz
constexpr int kGridRows = 27;

std::shared_ptr<GyroConfig> DefaultGyroConfig() {
    auto config = std::make_shared<GyroConfig>();
    config->sampleInterval = 2.0f;  // ms
    config->timeLevel = 1;
    SetShippedMotionFactors(config->motion);
    return config;
}

void BM_GyroFrame(benchmark::State& state) {
    DataFlow flow;
    // The processor is registered under the key, then its config is staged and dispatched, all
    // before the first samples and outside the timed loop.
    flow.RegisterProcessor(std::make_shared<GyroDataProcess>(), kDataKeyGyro);
    flow.StageItem(kDataKeyGyro, {}, DefaultGyroConfig());
    flow.DispatchConfigs();

    uint64_t timeNs = 1'000'000'000;
    std::vector<std::shared_ptr<GyroSample>> samples(kSamplesPerFrame);
    for (auto _ : state) {
        // Taken before the inner loop moves timeNs on, so row 0 falls on this frame's first
        // sample, at 1,000,000 us in the first iteration.
        const int64_t frameStartUs = static_cast<int64_t>(timeNs / 1000);
        for (auto& sample : samples) {
            // A new object per sample, so these allocations are part of the measured time.
            sample = std::make_shared<GyroSample>();
            sample->timeStamp = timeNs;
            // Each step adds 2 to the remainder, so the value varies from sample to sample: 0.06,
            // 0.01, 0.03, 0.05, 0 and so on.
            sample->gyroX = 0.01 * static_cast<double>(timeNs % 7);
            sample->gyroY = -0.02;
            sample->gyroZ = 0.005;
            sample->timeLevel = 3;
            timeNs += kSampleStepNs;
        }
        flow.StageSamples(samples);
        flow.DispatchSamples();
        // Rows spread over the first 30 ms of the frame's samples.
        for (int row = 0; row < kGridRows; ++row) {
            GyroDataStruct record;
            record.timeStamp = frameStartUs + row * 1000;
            flow.FetchData(0, record);
            benchmark::DoNotOptimize(record.x);
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GyroFrame);

// The 27 row lookups alone, on a full ring, advancing one frame (33 ms) per iteration.
void BM_GyroRowLookups(benchmark::State& state) {
    GyroDataProcess gyro;
    gyro.InitialParam(DefaultGyroConfig());
    uint64_t timeNs = 1'000'000'000;
    for (int i = 0; i < 2 * kGyroRingSize; ++i) {
        auto sample = std::make_shared<GyroSample>();
        sample->timeStamp = timeNs;
        sample->gyroX = 0.01;
        sample->timeLevel = 3;
        gyro.PushData(sample);
        timeNs += kSampleStepNs;
    }
    // timeNs is already one step past the newest sample, so this start lies 1,997 ms before that
    // sample.
    const int64_t oldestUs = static_cast<int64_t>(timeNs / 1000) - 1999 * 1000;
    int64_t frameUs = oldestUs;
    for (auto _ : state) {
        for (int row = 0; row < kGridRows; ++row) {
            GyroDataStruct record;
            record.timeStamp = frameUs + row * 1000;
            FetchRecord(gyro, 0, record);
            benchmark::DoNotOptimize(record.x);
        }
        frameUs += 33'000;
        // Start offsets run from 0 to 57 * 33 = 1,881 ms; the next, 1,914 ms, wraps. The latest
        // row is thus at 1,907 ms, still older than the newest sample at 1,997 ms.
        if (frameUs > oldestUs + 1'900'000) {
            frameUs = oldestUs;
        }
    }
}
BENCHMARK(BM_GyroRowLookups);

}  // namespace

BENCHMARK_MAIN();
