// Caller-thread time of CalculateWarpInfo per frame on a running stream: 27 x 35 grid, delay 10,
// 16 gyro and 16 OIS samples per frame, handheld motion. Kind 1 hands its solve to the worker;
// kind 2 solves on the caller's thread every other window slot. Reports the median and the 99th
// percentile of the single calls besides the mean. Frames are paced at the frame period, as a
// pipeline delivers them, so a solve handed to the worker has the frame time to finish. Beside
// it, GetTimeInterval's cost per call on a running stream.
//
// How the caller's core spends the frame period between calls changes what a call costs: asleep, a
// core may drop into an idle state and lose its caches (on a virtual machine the host may run
// others on it); kept busy, it stays warm. The second argument picks the pacing, so the library's
// own work can be told from the host's wake-up cost: sleep (as a pipeline thread does), spin
// (the core kept busy), or spin after evicting the caches (the call's whole footprint cold).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "eis_novar.h"
#include "tests/e2e/PipelineCaller.h"
#include "tools/SampleDevice.h"

namespace {

constexpr int kSamplesPerFrame = 16;
constexpr int64_t kSamplePeriodUs = kFramePeriodUs / kSamplesPerFrame;
// One lap of the frame ring: the ring records and the processors have grown their buffers.
constexpr int kWarmUpFrames = 300;

// One stream of the given kind, fed frame after frame.
class BenchStream {
  public:
    explicit BenchStream(int kind) : m_device(EIS_SOURCE_DIR "/tuning") {
        const std::string algoType = "<algoType>" + std::to_string(kind) + "</algoType>";
        m_device.algoPath =
            WriteAlgoVariant("/tmp/api_bench_kind" + std::to_string(kind) + "_param_algo.xml",
                             {{"<algoType>1</algoType>", algoType}});
        m_device.gyro.sampleInterval = 1e9f / 480.0f;  // ns: 16 samples per 30 fps frame
        EISTNRCreateParam create = PipelineCreateParam(/*streamType=*/1);
        EISTNRCreateResult createResult{};
        m_ok = CreateAlgo(&m_handle, &create, sizeof(create), &createResult,
                          sizeof(createResult)) == RC_Success;
        EISTNRStartParam start = m_device.StartParam(10);
        EISTNRStartResult startResult{};
        m_ok = m_ok && StartAlgo(m_handle, &start, sizeof(start), &startResult,
                                 sizeof(startResult)) == RC_Success;
        m_request = PipelineRequest(0, 0);
        m_request.gyroPack.data = m_gyro;
        m_request.gyroPack.dataArrayLen = kSamplesPerFrame;
        m_request.oisPack.data = m_ois;
        m_request.oisPack.dataArrayLen = kSamplesPerFrame;
    }
    ~BenchStream() {
        if (m_handle != nullptr) {
            StopAlgo(m_handle);
            DestroyAlgo(m_handle);
        }
    }
    bool Ok() const { return m_ok; }

    // Samples of the next frame; not timed.
    void Prepare() {
        const int64_t start = 1000000 + kFramePeriodUs * m_frame;
        for (int i = 0; i < kSamplesPerFrame; ++i) {
            const int64_t t = start + kSamplePeriodUs * i;
            const double s = static_cast<double>(t) * 1e-6;
            m_gyro[i] = GyroData{t * 1000,
                                 0.17 * std::cos(44.0 * s),
                                 0.15 * std::cos(56.5 * s) + 0.02,
                                 0.03 * std::cos(31.4 * s),
                                 {}};
            m_ois[i] = OISData_Interf{t * 1000, 0, 0, 0.0, 0.0, {}};
        }
        m_request.index = m_frame;
        m_request.timeStamp = start * 1000;
        ++m_frame;
    }
    // The sample windows of the next frame.
    uint32_t Windows() {
        GetTimeIntervalParam param{};
        param.sofFrame = 1000000 + kFramePeriodUs * m_frame;
        param.frameTime = static_cast<int32_t>(kFramePeriodUs);
        param.exposureTime = kExposureUs;
        param.rollingShutterTime = kReadoutUs;
        GetTimeIntervalResult windows{};
        return GetTimeInterval(m_handle, &param, sizeof(param), &windows, sizeof(windows));
    }
    uint32_t Run() {
        return CalculateWarpInfo(m_handle, &m_request, sizeof(m_request), &m_result,
                                 sizeof(m_result));
    }

  private:
    SampleDevice m_device;
    void* m_handle = nullptr;
    bool m_ok = false;
    int32_t m_frame = 0;
    GyroData m_gyro[kSamplesPerFrame]{};
    OISData_Interf m_ois[kSamplesPerFrame]{};
    CalculateWarpInfoParam m_request{};
    CalculateWarpInfoResult m_result{};
};

enum class Pacing { kSleep = 0, kSpin = 1, kSpinCold = 2 };

// Larger than the last-level cache: touching one byte per line of it evicts the library's data.
constexpr size_t kEvictionBytes = size_t{64} << 20;
constexpr size_t kCacheLine = 64;

void WaitForFrame(Pacing pacing, std::chrono::steady_clock::time_point deadline,
                  std::vector<unsigned char>& eviction) {
    if (pacing == Pacing::kSleep) {
        std::this_thread::sleep_until(deadline);
        return;
    }
    if (pacing == Pacing::kSpinCold) {
        for (size_t i = 0; i < eviction.size(); i += kCacheLine) {
            ++eviction[i];
        }
        benchmark::DoNotOptimize(eviction.data());
    }
    while (std::chrono::steady_clock::now() < deadline) {
    }
}

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) {
        return 0.0;
    }
    const size_t k = static_cast<size_t>(share * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
    return values[k];
}

void BM_CalculateWarpInfo(benchmark::State& state) {
    BenchStream stream(static_cast<int>(state.range(0)));
    if (!stream.Ok()) {
        state.SkipWithError("stream did not start");
        return;
    }
    const auto pacing = static_cast<Pacing>(state.range(1));
    std::vector<unsigned char> eviction(pacing == Pacing::kSpinCold ? kEvictionBytes : 0);
    for (int k = 0; k < kWarmUpFrames; ++k) {
        stream.Prepare();
        stream.Run();
    }
    std::vector<double> micros;
    auto deadline = std::chrono::steady_clock::now();
    for (auto _ : state) {
        WaitForFrame(pacing, deadline, eviction);
        deadline += std::chrono::microseconds(kFramePeriodUs);
        stream.Prepare();
        const auto begin = std::chrono::steady_clock::now();
        const uint32_t ret = stream.Run();
        const auto end = std::chrono::steady_clock::now();
        const double elapsed = std::chrono::duration<double>(end - begin).count();
        state.SetIterationTime(elapsed);
        micros.push_back(elapsed * 1e6);
        if (ret != RC_Success) {
            state.SkipWithError("CalculateWarpInfo failed");
            return;
        }
    }
    state.counters["p50_us"] = Percentile(micros, 0.50);
    state.counters["p99_us"] = Percentile(micros, 0.99);
}

// GetTimeInterval alone on a running stream of kind 1: the window lookups and the core's windows.
void BM_GetTimeInterval(benchmark::State& state) {
    BenchStream stream(1);
    if (!stream.Ok()) {
        state.SkipWithError("stream did not start");
        return;
    }
    for (auto _ : state) {
        if (stream.Windows() != RC_Success) {
            state.SkipWithError("GetTimeInterval failed");
            return;
        }
    }
}

}  // namespace

BENCHMARK(BM_GetTimeInterval)->Unit(benchmark::kNanosecond);

// Arguments: the smoothing kind and the pacing. Each iteration is one frame: 20 s of a 30 fps
// stream.
BENCHMARK(BM_CalculateWarpInfo)
    ->ArgNames({"kind", "pacing"})
    ->ArgsProduct({{1, 2},
                   {static_cast<int>(Pacing::kSleep), static_cast<int>(Pacing::kSpin),
                    static_cast<int>(Pacing::kSpinCold)}})
    ->UseManualTime()
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
