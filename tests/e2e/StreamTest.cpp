// A handheld stream through the exported functions, as a pipeline drives them: the output warps
// take the tremor out, follow the pan and never show a border.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "tests/e2e/StreamMetrics.h"
#include "tests/e2e/SyntheticStream.h"

namespace {

// Result fields sit at odd offsets of packed records: the checks take them as copies (+field),
// never by reference.

constexpr int kFrames = 300;
// Tremor share the output may keep, and the largest correction a stream that follows a
// 0.02 rad/s pan may need (the margin is 96 x 54 pixels; lagging the pan would reach it within
// two seconds).
constexpr double kMaxResidualShare = 0.15;
constexpr double kMaxFollowingCorrectionPx = 20.0;

class HandheldStream : public ::testing::TestWithParam<int32_t> {};

TEST_P(HandheldStream, CounterRotatesTheTremorFollowsThePanAndShowsNoBorder) {
    StreamSetup setup;
    setup.algoType = GetParam();
    setup.motion.panRateY = 0.02;
    SyntheticStream stream(setup);
    ASSERT_EQ(stream.Create(), RC_Success);
    ASSERT_EQ(stream.Start(), RC_Success);
    StreamRecorder recorder(setup.motion);
    for (int k = 0; k < kFrames; ++k) {
        CalculateWarpInfoResult result{};
        ASSERT_EQ(stream.Step(result), RC_Success) << "frame " << k;
        EXPECT_EQ(+result.resultIndex, k < 10 ? 0 : k - 10);
        recorder.Add(result);
    }
    ASSERT_EQ(stream.Stop(), RC_Success);
    const StreamFigures f = recorder.Figures();
    std::printf(
        "kind %d: output keeps %.1f%% (x) and %.1f%% (y) of the input tremor, largest "
        "correction %.1f px over %d frames\n",
        GetParam(), 100.0 * f.residualX, 100.0 * f.residualY, f.maxCorrectionPx, f.framesMeasured);
    EXPECT_EQ(f.framesMeasured, kFrames - 10);
    EXPECT_LT(f.residualX, kMaxResidualShare);
    EXPECT_LT(f.residualY, kMaxResidualShare);
    EXPECT_LT(f.maxCorrectionPx, kMaxFollowingCorrectionPx);
    EXPECT_EQ(f.framesOutsideSource, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HandheldStream, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return "kind" + std::to_string(info.param); });

// Kind 2 hands out frames that a later solve rewrites: on a pan the two solves of a frame differ
// by a few pixels, which showed as a step every six frames. The step is faded out over the frames
// to the next solve: no output step is much larger than the captured one, and the tremor along
// the pan is taken out as well as across it.
TEST(HandheldStream, Kind2HandsOverBetweenSolvesWithoutSteps) {
    StreamSetup setup;
    setup.algoType = 2;
    setup.motion.panRateY = 0.05;
    SyntheticStream stream(setup);
    ASSERT_EQ(stream.Create(), RC_Success);
    ASSERT_EQ(stream.Start(), RC_Success);
    StreamRecorder recorder(setup.motion);
    for (int k = 0; k < kFrames; ++k) {
        CalculateWarpInfoResult result{};
        ASSERT_EQ(stream.Step(result), RC_Success) << "frame " << k;
        recorder.Add(result);
    }
    ASSERT_EQ(stream.Stop(), RC_Success);
    const StreamFigures f = recorder.Figures();
    std::printf(
        "kind 2 on a pan: largest step %.2f px beyond the captured one, tremor kept %.1f%% "
        "(x) and %.1f%% (y)\n",
        f.stepExcessPx, 100.0 * f.residualX, 100.0 * f.residualY);
    EXPECT_LT(f.stepExcessPx, 3.0);  // 3.7 px with the steps
    EXPECT_LT(f.residualX, kMaxResidualShare);
    EXPECT_LT(f.residualY, kMaxResidualShare);  // 21.5 % with the steps
    EXPECT_EQ(f.framesOutsideSource, 0);
}

// Without motion every output frame is the unwarped crop: the grid on its reference positions,
// identity matrices, corners in place.
TEST(StillStream, GivesTheIdentityWarp) {
    StreamSetup setup;
    setup.motion = HandMotion{0.0, 0.0, 0.0, 0.0, {}};
    setup.oisFlag = 1;  // zero lens positions as well
    SyntheticStream stream(setup);
    ASSERT_EQ(stream.Create(), RC_Success);
    ASSERT_EQ(stream.Start(), RC_Success);
    const float stepX = kSrcWidth / 32.0f;
    const float stepY = kSrcHeight / 24.0f;
    const float offsetX = (stepX * 34.0f - kSrcWidth) / 2.0f;
    const float offsetY = (stepY * 26.0f - kSrcHeight) / 2.0f;
    for (int k = 0; k < 40; ++k) {
        CalculateWarpInfoResult r{};
        ASSERT_EQ(stream.Step(r), RC_Success);
        for (int i = 0; i < 27; ++i) {
            for (int j = 0; j < 35; ++j) {
                ASSERT_FLOAT_EQ(+r.warpGrid.points[i * 35 + j][0], stepX * j - offsetX) << k;
                ASSERT_FLOAT_EQ(+r.warpGrid.points[i * 35 + j][1], stepY * i - offsetY) << k;
            }
        }
        for (int v = 0; v < 9; ++v) {
            const float identity = v % 4 == 0 ? 1.0f : 0.0f;
            ASSERT_FLOAT_EQ(+r.interStabMatrix[v], identity) << k;
            ASSERT_FLOAT_EQ(+r.interAlignMatrix[v], identity) << k;
        }
        for (int c = 0; c < 8; ++c) {
            ASSERT_EQ(+r.warpCornersDiffList[c], 0.0) << k;
        }
        EXPECT_EQ(+r.warpGrid.inputWidth, 1920);
        EXPECT_EQ(+r.warpGrid.outputHeight, 972);
        EXPECT_EQ(+r.eisSrcWidth, 1920);
    }
}

// A started stream of kind 1 (worker solves every third frame) that has run `frames` frames.
std::unique_ptr<SyntheticStream> RunningStream(int frames) {
    auto stream = std::make_unique<SyntheticStream>(StreamSetup{});
    EXPECT_EQ(stream->Create(), RC_Success);
    EXPECT_EQ(stream->Start(), RC_Success);
    for (int k = 0; k < frames; ++k) {
        CalculateWarpInfoResult r{};
        EXPECT_EQ(stream->Step(r), RC_Success) << k;
    }
    return stream;
}

// The worker may be in the middle of a solve when the caller lets go of the stream.
TEST(StreamLifecycle, DestroyWithoutStopWhileTheWorkerIsBusy) {
    for (int frames : {8, 11, 14, 23}) {
        RunningStream(frames).reset();  // DestroyAlgo right after a solve went to the worker
    }
}

TEST(StreamLifecycle, StopTwiceThenFramesRunOnTheCallersThread) {
    auto stream = RunningStream(12);
    EXPECT_EQ(stream->Stop(), RC_Success);
    EXPECT_EQ(stream->Stop(), RC_Success);
    CalculateWarpInfoResult r{};
    for (int k = 12; k < 30; ++k) {
        ASSERT_EQ(stream->Step(r), RC_Success);
        EXPECT_EQ(+r.resultIndex, k - 10);
    }
}

TEST(StreamLifecycle, SecondStartIsRefusedAndTheStreamGoesOn) {
    auto stream = RunningStream(12);
    EXPECT_EQ(stream->Start(), RC_Error);
    CalculateWarpInfoResult r{};
    for (int k = 12; k < 16; ++k) {
        ASSERT_EQ(stream->Step(r), RC_Success);
        EXPECT_EQ(+r.resultIndex, k - 10);
        EXPECT_EQ(+r.isDelayFilling, 0);
    }
}

// Recording stream: a stop request skips the solve but results keep coming; clearing it restarts
// the delay line at the frame just received.
TEST(StreamLifecycle, RecordingStopKeepsResultsAndRestartBeginsAtFrameZero) {
    auto stream = RunningStream(20);
    CalculateWarpInfoResult r{};
    for (int k = 20; k < 25; ++k) {
        ASSERT_EQ(stream->Step(r, /*streamStop=*/true), RC_Success);
        EXPECT_EQ(+r.resultIndex, k - 10);
        EXPECT_EQ(+r.isDelayFilling, 0);
    }
    ASSERT_EQ(stream->Step(r), RC_Success);
    EXPECT_EQ(+r.resultIndex, 25);
    EXPECT_EQ(+r.isDelayFilling, 1);
}

}  // namespace
