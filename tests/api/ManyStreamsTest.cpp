// Four handles on four threads, each its own stream of a few hundred frames: every stream's
// results are exactly those it gives when it runs alone.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "tools/HandheldTrace.h"
#include "tools/SampleStream.h"

namespace {

constexpr int kStreams = 4;
constexpr int kFrames = 300;

struct StreamRun {
    uint32_t startCode = 1;
    std::vector<uint32_t> codes;
    std::vector<CalculateWarpInfoResult> results;
};

// One stream from start to stop: kinds 1 and 2, each trace from its own hand.
StreamRun RunStream(int stream) {
    StreamRun run;
    SampleStream handle(EIS_SOURCE_DIR "/tuning", stream % 2 == 0 ? 1 : 2);
    if (handle.Created() != 0) {
        return run;
    }
    run.startCode = handle.Start(10);
    if (run.startCode != 0) {
        return run;
    }
    HandheldTrace trace(static_cast<uint32_t>(stream + 1));
    run.results.resize(kFrames);
    for (int k = 0; k < kFrames; ++k) {
        std::memset(&run.results[k], 0, sizeof(CalculateWarpInfoResult));
        run.codes.push_back(handle.Frame(trace.Frame(k), run.results[k]));
    }
    return run;
}

TEST(ManyStreams, FourHandlesOnFourThreadsGiveWhatEachGivesAlone) {
    std::vector<StreamRun> alone;
    for (int s = 0; s < kStreams; ++s) {
        alone.push_back(RunStream(s));
        ASSERT_EQ(alone[s].startCode, 0u) << "stream " << s;
        ASSERT_EQ(alone[s].codes, std::vector<uint32_t>(kFrames, 0u)) << "stream " << s;
    }
    std::vector<StreamRun> together(kStreams);
    std::vector<std::thread> threads;
    for (int s = 0; s < kStreams; ++s) {
        threads.emplace_back([&together, s] { together[s] = RunStream(s); });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    for (int s = 0; s < kStreams; ++s) {
        SCOPED_TRACE(s);
        ASSERT_EQ(together[s].codes, alone[s].codes);
        for (int k = 0; k < kFrames; ++k) {
            ASSERT_EQ(std::memcmp(&together[s].results[k], &alone[s].results[k],
                                  sizeof(CalculateWarpInfoResult)),
                      0)
                << "frame " << k;
        }
    }
    // The streams differ from each other, so a mix-up between handles would show.
    EXPECT_NE(std::memcmp(&alone[0].results[kFrames - 1].warpGrid,
                          &alone[2].results[kFrames - 1].warpGrid, sizeof(WarpGridBlock)),
              0);
}

}  // namespace
