// Per-frame cost of the OIS row lookups as the frame geometry makes them: 27 rows through one
// kept query record into row records that keep their value lists, on a full ring of
// rotation-form samples, advancing one frame (33 ms) per iteration.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "data/OisDataProcess.h"
#include "data/RowQuery.h"

namespace {

constexpr int kGridRows = 27;
constexpr uint64_t kSampleStepUs = 2083;  // 480 Hz

void BM_OisRowLookups(benchmark::State& state) {
    OisDataProcess ois;
    ois.InitialParam(std::make_shared<OisConfig>());
    uint64_t timeUs = 1'000'000;
    for (int i = 0; i < 2 * kOisRingSize; ++i) {
        auto sample = std::make_shared<OisInfo>();
        sample->timeStamp = timeUs * 1000;
        sample->timeLevel = 3;
        sample->data.assign({0.001 * (i % 50), -0.002 * (i % 30)});
        sample->translationGainX = 0.2826f;
        sample->translationGainY = 0.4817f;
        sample->oisMode = kOisModeRotation;
        ois.PushData(sample);
        timeUs += kSampleStepUs;
    }
    const uint64_t oldestUs = timeUs - (kOisRingSize - 1) * kSampleStepUs;
    uint64_t frameUs = oldestUs;
    std::vector<OisDataStruct> rows(kGridRows);
    RowQuery<OisDataStruct> query;
    for (auto _ : state) {
        for (int row = 0; row < kGridRows; ++row) {
            OisDataStruct* sent = query.Next();
            sent->timeStamp = frameUs + static_cast<uint64_t>(row) * 1000;
            sent->data.assign(3, 0.0);
            const OisDataStruct* answer = query.Ask(ois, 0);
            if (answer != nullptr) {
                rows[row].data.assign(answer->data.begin(), answer->data.end());
            }
            benchmark::DoNotOptimize(rows[row].data.data());
        }
        frameUs += 33'000;
        if (frameUs > oldestUs + 1'900'000) {
            frameUs = oldestUs;
        }
    }
}
BENCHMARK(BM_OisRowLookups);

}  // namespace
