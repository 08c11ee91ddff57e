// Per-frame cost of a ring record's timing and row samples on the caller's thread: the grid, row
// timing and reference grid (AcceptFrameInfo) and the gyro and OIS sample of every grid row
// (AcceptGridData) on the 27 x 35 grid, through the real gyro and OIS processors.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "data/GyroSample.h"
#include "data/OisInfo.h"
#include "tests/geometry/WarpFrameFixture.h"
#include "tests/support/GyroOisFlow.h"

namespace {

constexpr int64_t kStartUs = 1'000'000;
constexpr int64_t kSamplePeriodUs = 2000;
// As many samples as the processors keep: 2 s, which the frames walk through.
constexpr int kSamples = 1000;
constexpr int64_t kFramePeriodUs = 33'333;
constexpr int kFrames = 55;
constexpr int64_t kFirstFrameUs = kStartUs + 50'000;

// Gyro and OIS processors holding a steady stream of samples.
void FillDataFlow(DataFlow& dataFlow) {
    RegisterGyroAndOis(dataFlow, 2000.0f, 2);
    std::vector<std::shared_ptr<GyroSample>> gyroSamples;
    std::vector<std::shared_ptr<OisInfo>> oisSamples;
    for (int k = 0; k < kSamples; ++k) {
        const uint64_t t = static_cast<uint64_t>(kStartUs + kSamplePeriodUs * k);
        auto g = std::make_shared<GyroSample>();
        g->timeStamp = t;
        g->timeLevel = 2;
        g->gyroX = 0.3;
        g->gyroY = -0.01 * k;
        g->gyroZ = 0.02;
        gyroSamples.push_back(g);
        auto o = std::make_shared<OisInfo>();
        o->timeStamp = t;
        o->timeLevel = 2;
        o->data = {0.01 * k, -0.02 * k};
        o->translationGainX = 1.5f;
        o->translationGainY = 0.5f;
        o->oisMode = kOisModeRotation;
        oisSamples.push_back(o);
    }
    dataFlow.StageSamples(gyroSamples);
    dataFlow.StageSamples(oisSamples);
    dataFlow.DispatchSamples();
}

std::shared_ptr<const FrameStruct> FrameTiming(int64_t frameTimeUs = kFirstFrameUs) {
    auto timing = std::make_shared<FrameStruct>();
    *timing = FrameStruct{};
    timing->gridHnum = kWarpGridRows;
    timing->gridWnum = kWarpGridCols;
    timing->frameTime = frameTimeUs;
    timing->rollingShutter = 25'000;
    timing->exposure_us = 10'000;
    timing->focalLength = 1.0f;
    return timing;
}

frameInfo RowsFrame() {
    WarpFrameSetup setup;
    setup.srcW = 3840.0f;
    setup.srcH = 2160.0f;
    setup.dstW = 3600.0f;
    setup.dstH = 2000.0f;
    setup.rows = kWarpGridRows;
    setup.cols = kWarpGridCols;
    frameInfo frame = MakeWarpFrame(setup);
    frame.oisFlag = 1;
    return frame;
}

// Argument: 0 every frame on the same grid layout, 1 the layout changing from frame to frame
// (the source band alternates between two widths).
void BM_AcceptFrameInfo(benchmark::State& state) {
    frameInfo frame = RowsFrame();
    const std::shared_ptr<const FrameStruct> timing = FrameTiming();
    const float widths[] = {frame.m_padFree->srcW, frame.m_padFree->srcW - 64.0f};
    frame.AcceptFrameInfo(timing);
    size_t k = 0;
    for (auto _ : state) {
        if (state.range(0) != 0) {
            frame.m_padFree->srcW = widths[++k % 2];
        }
        frame.AcceptFrameInfo(timing);
        benchmark::DoNotOptimize(frame.m_warpResult.refX.data());
    }
}

// The frames walk forward through the stored samples as a stream's do (the processors search
// on from the previous lookup), and start again after kFrames frames.
void BM_AcceptGridData(benchmark::State& state) {
    DataFlow dataFlow;
    FillDataFlow(dataFlow);
    frameInfo frame = RowsFrame();
    std::vector<double> firstRowTimes;
    for (int k = 0; k < kFrames; ++k) {
        frame.AcceptFrameInfo(FrameTiming(kFirstFrameUs + kFramePeriodUs * k));
        firstRowTimes.push_back(frame.m_gridInfo->firstRowTime);
    }
    size_t k = 0;
    for (auto _ : state) {
        frame.m_gridInfo->firstRowTime = firstRowTimes[k];
        k = k + 1 < firstRowTimes.size() ? k + 1 : 0;
        frame.AcceptGridData(dataFlow);
        benchmark::DoNotOptimize(frame.m_centerOis.data.data());
    }
}

}  // namespace

BENCHMARK(BM_AcceptFrameInfo)->Arg(0)->Arg(1);
BENCHMARK(BM_AcceptGridData);

BENCHMARK_MAIN();
