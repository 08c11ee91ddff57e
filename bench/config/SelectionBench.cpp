// Per-frame cost of the tuning selections and start-up cost of reading the sample tuning files.
#include <benchmark/benchmark.h>

#include <string>

#include "config/AlgoXMLConfig.h"
#include "config/ConfigParse.h"
#include "config/MallocAllocator.h"
#include "config/ParamSelection.h"

namespace {

std::string Tuning(const char* name) {
    return std::string(EIS_SOURCE_DIR) + "/tuning/" + name;
}

void BM_ParsePQ(benchmark::State& state) {
    for (auto _ : state) {
        Config::PQXMLConfig config;
        benchmark::DoNotOptimize(
            Config::ConfigParse(Tuning("param_pq.xml").c_str(), Config::kMallocAllocator)
                .Parse(config));
    }
}
BENCHMARK(BM_ParsePQ);

void BM_ParseAlgo(benchmark::State& state) {
    for (auto _ : state) {
        Config::AlgoXMLConfig config;
        benchmark::DoNotOptimize(
            Config::ConfigParse(Tuning("param_algo.xml").c_str(), Config::kMallocAllocator)
                .Parse(config));
    }
}
BENCHMARK(BM_ParseAlgo);

// The six-key EIS lookup with the timing correction, as done for every frame.
void BM_UpdateEISParams(benchmark::State& state) {
    Config::PQXMLConfig config;
    Config::ConfigParse(Tuning("param_pq.xml").c_str(), Config::kMallocAllocator).Parse(config);
    Config::EISParams out;
    for (auto _ : state) {
        Config::CaliConversionInfo info{1920.0f, 1080.0f, 20.0f, 2400.0f, 1352.0f, 2};
        benchmark::DoNotOptimize(Config::UpdateEISParams(config, 0, 0, 0, 3, 1, 0, info, out));
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_UpdateEISParams);

// The text-valued record: copying it out is the one selection that may touch the heap.
void BM_UpdateDistortParams(benchmark::State& state) {
    Config::PQXMLConfig config;
    Config::ConfigParse(Tuning("param_pq.xml").c_str(), Config::kMallocAllocator).Parse(config);
    Config::DistortParams out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Config::UpdateDistortParams(config, 0, 0, out));
    }
}
BENCHMARK(BM_UpdateDistortParams);

}  // namespace

BENCHMARK_MAIN();
