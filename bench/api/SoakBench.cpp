// Soak: one stream of kind 1 (delay 10 frames) through the exported functions for a million
// frames of a handheld recording. Every 10,000 frames it prints the resident memory and the
// distribution of the per-frame call time over those frames; resident memory must stay flat after
// the warm-up block and the time distribution steady. The counters give the curve's ends.
// Run: build/normal/bench/api/soak_bench --benchmark_filter=Soak/1000000
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "tools/HandheldTrace.h"
#include "tools/SampleStream.h"

namespace {

constexpr int kBlockFrames = 10000;

// Resident set size of the process, KiB.
long ResidentKiB() {
    long pages = 0;
    long resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm != nullptr) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct Block {
    long residentKiB;
    double meanUs;
    double medianUs;
    double p99Us;
    double maxUs;
};

Block Summarise(std::vector<double>& timesUs) {
    std::sort(timesUs.begin(), timesUs.end());
    double sum = 0.0;
    for (double t : timesUs) {
        sum += t;
    }
    const size_t n = timesUs.size();
    return Block{ResidentKiB(), sum / static_cast<double>(n), timesUs[n / 2],
                 timesUs[std::min(n - 1, n * 99 / 100)], timesUs.back()};
}

void Soak(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    for (auto _ : state) {
        SampleStream stream(EIS_SOURCE_DIR "/tuning", 1);
        if (stream.Created() != 0 || stream.Start(10) != 0) {
            state.SkipWithError("the stream did not start");
            return;
        }
        HandheldTrace trace;
        CalculateWarpInfoResult result{};
        std::vector<double> timesUs;
        timesUs.reserve(kBlockFrames);
        std::vector<Block> blocks;
        int failures = 0;
        std::printf("%9s %10s %9s %9s %9s %9s\n", "frames", "rss_KiB", "mean_us", "p50_us",
                    "p99_us", "max_us");
        for (int k = 0; k < frames; ++k) {
            const CalculateWarpInfoParam& request = trace.Frame(k);
            const auto begin = std::chrono::steady_clock::now();
            failures += stream.Frame(request, result) != 0 ? 1 : 0;
            const auto end = std::chrono::steady_clock::now();
            timesUs.push_back(std::chrono::duration<double, std::micro>(end - begin).count());
            if (timesUs.size() == kBlockFrames) {
                const Block b = Summarise(timesUs);
                blocks.push_back(b);
                std::printf("%9d %10ld %9.1f %9.1f %9.1f %9.1f\n", k + 1, b.residentKiB, b.meanUs,
                            b.medianUs, b.p99Us, b.maxUs);
                std::fflush(stdout);
                timesUs.clear();
            }
        }
        benchmark::DoNotOptimize(result);
        state.counters["failed_frames"] = failures;
        if (blocks.size() >= 2) {
            // The first block is the warm-up; memory is measured from the end of the second.
            state.counters["rss_start_KiB"] = static_cast<double>(blocks[1].residentKiB);
            state.counters["rss_end_KiB"] = static_cast<double>(blocks.back().residentKiB);
            state.counters["mean_us_start"] = blocks[1].meanUs;
            state.counters["mean_us_end"] = blocks.back().meanUs;
            state.counters["p99_us_start"] = blocks[1].p99Us;
            state.counters["p99_us_end"] = blocks.back().p99Us;
        }
    }
}

BENCHMARK(Soak)->Arg(1000000)->Arg(30000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
