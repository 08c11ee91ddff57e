// Per-frame cost of the caller's sample ingest as the core runs it: one frame's 16 gyro and 16
// OIS samples (480 Hz) copied into the record pools, staged and dispatched to the gyro processor
// (motion judgement on, a 240-sample magnitude window) and the OIS processor (rotation form).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/data/MotionTuning.h"
#include "data/GyroDataProcess.h"
#include "data/OisDataProcess.h"
#include "dataflow/DataFlow.h"
#include "dataflow/SampleRecordPool.h"

namespace {

constexpr int kSamplesPerFrame = 16;
constexpr uint64_t kSampleStepNs = 2'083'333;  // 480 Hz
constexpr int kFramesPerLap = 64;              // distinct sample values, replayed lap after lap

// The motion tuning of the shipped algorithm file.
std::shared_ptr<GyroConfig> IngestGyroConfig() {
    auto config = std::make_shared<GyroConfig>();
    config->sampleInterval = 1e9f / 480.0f;  // ns
    config->timeLevel = 3;
    SetShippedMotionFactors(config->motion);
    return config;
}

// Handheld motion: a few slow oscillations per axis, a small lens shift following them.
void BuildLap(std::vector<std::vector<GyroSample>>& gyro, std::vector<std::vector<OisInfo>>& ois) {
    gyro.assign(kFramesPerLap, std::vector<GyroSample>(kSamplesPerFrame));
    ois.assign(kFramesPerLap, std::vector<OisInfo>(kSamplesPerFrame));
    for (int f = 0; f < kFramesPerLap; ++f) {
        for (int i = 0; i < kSamplesPerFrame; ++i) {
            const double s = static_cast<double>(f * kSamplesPerFrame + i) / 480.0;
            GyroSample& g = gyro[f][i];
            g.gyroX = 0.17 * std::cos(44.0 * s);
            g.gyroY = 0.15 * std::cos(56.5 * s) + 0.02;
            g.gyroZ = 0.03 * std::cos(31.4 * s);
            g.timeLevel = 3;
            OisInfo& o = ois[f][i];
            o.data.assign({0.01 * std::sin(44.0 * s), -0.01 * std::sin(56.5 * s)});
            o.timeLevel = 3;
            o.translationGainX = 0.2826f;
            o.translationGainY = 0.4817f;
            o.oisMode = kOisModeRotation;
        }
    }
}

void BM_SampleIngest(benchmark::State& state) {
    DataFlow flow;
    flow.RegisterProcessor(std::make_shared<GyroDataProcess>(), kDataKeyGyro);
    flow.RegisterProcessor(std::make_shared<OisDataProcess>(), kDataKeyOis);
    flow.StageItem(kDataKeyGyro, {}, IngestGyroConfig());
    flow.StageItem(kDataKeyOis, {}, std::make_shared<OisConfig>());
    flow.DispatchConfigs();

    std::vector<std::vector<GyroSample>> gyro;
    std::vector<std::vector<OisInfo>> ois;
    BuildLap(gyro, ois);
    SampleRecordPool<GyroSample> gyroRecords;
    SampleRecordPool<OisInfo> oisRecords;
    uint64_t timeNs = 1'000'000'000;
    int frame = 0;
    for (auto _ : state) {
        std::vector<GyroSample>& gyroFrame = gyro[frame];
        std::vector<OisInfo>& oisFrame = ois[frame];
        for (int i = 0; i < kSamplesPerFrame; ++i) {
            gyroFrame[i].timeStamp = timeNs;
            oisFrame[i].timeStamp = timeNs;
            timeNs += kSampleStepNs;
        }
        flow.StageSamples(gyroRecords.Fill(gyroFrame));
        flow.StageSamples(oisRecords.Fill(oisFrame));
        flow.DispatchSamples();
        frame = (frame + 1) % kFramesPerLap;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SampleIngest);

}  // namespace
