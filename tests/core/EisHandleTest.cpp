// The stream core with a scripted algorithm: the output slot rule, the stop and restart rules,
// the algorithm and processors initialize makes, the sample windows and the exposure blend.
#include "core/EisHandle.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "core/DumpPrefixFormat.h"
#include "platform/AndroidLog.h"
#include "platform/TestSeams.h"
#include "tests/core/CoreFixture.h"

namespace {

// Kind 1 with the four flags off, so the optional processors are left out.
constexpr AlgoTypeConfig kKind1{1, 0, 0, 0, 0};

// Both vectors need the same length, because the test loops over `frames` and indexes `filling`
// with the same counter.
struct DelayCase {
    int32_t delayNum;
    std::vector<int32_t> frames;   // output frame per call
    std::vector<int32_t> filling;  // isDelayFilling per call
};

class OutputSlot : public ::testing::TestWithParam<DelayCase> {};

TEST_P(OutputSlot, OutputsTheFrameDelayNumCallsBack) {
    CoreFixture f(GetParam().delayNum);
    ASSERT_EQ(f.Initialize(kKind1), RC_Success);
    for (size_t k = 0; k < GetParam().frames.size(); ++k) {
        const FrameOutput out = f.Step(static_cast<int32_t>(k));
        EXPECT_EQ(out.frameId, GetParam().frames[k]) << k;
        EXPECT_EQ(out.isDelayFilling, GetParam().filling[k]) << k;
    }
}

// With delay 2, call 4 outputs frame 4 - 2 = 2. Calls 0 and 1 have no frame two calls back, so
// they output frame 0 and report filling. With delay 0 each call outputs its own frame and the
// filling flag stays 0.
INSTANTIATE_TEST_SUITE_P(Delays, OutputSlot,
                         ::testing::Values(DelayCase{2, {0, 0, 0, 1, 2}, {1, 1, 0, 0, 0}},
                                           DelayCase{0, {0, 1, 2, 3}, {0, 0, 0, 0}}),
                         [](const auto& info) {
                             // The suffix is built from the delay alone, so two cases with the
                             // same delay would clash, as gtest wants unique names.
                             return "delay" + std::to_string(info.param.delayNum);
                         });

// Frames 0 to 300 are 301 calls, which takes the last one past frame 299. Its output is 300 - 10 =
// 290, found across the wrap, while the algorithm index keeps counting to 301 instead of wrapping
// with the slots.
TEST(OutputSlot, RingWrapsAfterFrame299) {
    CoreFixture f(10);
    ASSERT_EQ(f.Initialize(kKind1), RC_Success);
    FrameOutput out{};
    for (int32_t k = 0; k <= 300; ++k) {
        out = f.Step(k);
    }
    EXPECT_EQ(out.frameId, 290);
    EXPECT_EQ(out.isDelayFilling, 0);
    EXPECT_EQ(f.core.AlgoIndex(), 301);
}

// During the stop the delayed output goes on (frame 6 gives 4, frame 7 gives 5) although nothing
// new is solved. The reset happens on the first call without a stop request, not when the stop
// arrives.
TEST(StreamStop, RecordingStopSkipsTheSolveAndRestartBeginsAtFrameZero) {
    CoreFixture f(2, /*streamType=*/1);
    ASSERT_EQ(f.Initialize(kKind1), RC_Success);
    for (int32_t k = 0; k < 6; ++k) {
        f.Step(k);
    }
    const size_t runs = f.Algo().runFrames.size();
    EXPECT_EQ(f.Step(6, /*streamStop=*/true).frameId, 4);
    EXPECT_EQ(f.Step(7, true).frameId, 5);
    EXPECT_EQ(f.Algo().runFrames.size(), runs);
    EXPECT_EQ(f.Algo().resets, 0);
    const FrameOutput restarted = f.Step(8);
    EXPECT_EQ(restarted.frameId, 8);
    EXPECT_EQ(restarted.isDelayFilling, 1);
    EXPECT_EQ(f.Algo().resets, 1);
    // The algorithm counts from the restart while the output carries the caller's frame id, so
    // frame 8 is solved as number 0. It is also the first frame of a new delay, hence filling
    // again.
    EXPECT_EQ(f.Algo().runFrames.back(), 0);
    EXPECT_EQ(f.core.AlgoIndex(), 1);
}

TEST(StreamStop, StreamType3StopsAtTheNextSolveBoundary) {
    CoreFixture f(2, /*streamType=*/3);
    ASSERT_EQ(f.Initialize(kKind1), RC_Success);
    for (int32_t k = 0; k < 5; ++k) {
        f.Step(k);
    }
    // A stop request from algoIndex 5 on: 5 and 6 are still solved, 7 (7 mod 3 = 1) is not.
    for (int32_t k = 5; k < 10; ++k) {
        f.Step(k, /*streamStop=*/true);
    }
    EXPECT_EQ(f.Algo().runFrames, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6}));
    // The core sets this flag through the reference that Step passes, and the fixture keeps it
    // from one call to the next.
    EXPECT_TRUE(f.recordStreamStopFlag);
    EXPECT_GE(f.Algo().waits, 1);
}

TEST(Initialize, AlgorithmKindsOutsideOneToThreeOrWithoutAnAlgorithmFail) {
    // Each kind gets a fresh fixture, so a failed start cannot influence the next one.
    for (int32_t kind : {0, 4, -1}) {
        CoreFixture f;
        EXPECT_EQ(f.Initialize(AlgoTypeConfig{kind, 0, 0, 0, 0}), RC_InitFailed) << kind;
        EXPECT_EQ(f.core.Algorithm(), nullptr);
    }
    CoreFixture f;
    // Has to follow the fixture's construction, because the factory's constructor sets makeNone
    // back to false. Kind 3 is in range, so the null algorithm is the only cause of this failure,
    // and it must log exactly one error.
    ScriptedFactory::makeNone = true;
    eis::platform::testing::LogCapture capture;
    EXPECT_EQ(f.Initialize(AlgoTypeConfig{3, 0, 0, 0, 0}), RC_InitFailed);
    EXPECT_EQ(capture.Texts(eis::platform::kLogError).size(), 1u);
}

TEST(Initialize, ProcessorsFollowTheFlagsAndTheKind) {
    CoreFixture plain;
    ASSERT_EQ(plain.Initialize(kKind1), RC_Success);
    // Refers to an object reached through the core, so `plain` has to outlive it.
    const DataFlow& flow = *plain.core.DataManager();
    EXPECT_NE(flow.FindProcessor(kDataKeyGyro), nullptr);
    for (DataKey key : {kDataKeyOis, kDataKeyLdc, kDataKeyFovc, kDataKeySat, kDataKeyFeature}) {
        EXPECT_EQ(flow.FindProcessor(key), nullptr) << key;
    }
    EXPECT_EQ(plain.core.Algorithm()->WorkerSlot(), 0);
    // Algo() reads the shared `last`, so these checks on `plain` must come before another fixture
    // is initialized. After that, plain.Algo() would return the other core's algorithm, whereas
    // plain.core.Algorithm() would still be its own.
    EXPECT_EQ(plain.Algo().restrictionsMade, 1);
    EXPECT_EQ(plain.Algo().plan.windowNum, plain.plan.windowNum);
    EXPECT_EQ(plain.core.Algorithm()->DelayNum(), 2);

    CoreFixture full;
    eis::platform::testing::LogCapture quiet;  // no distortion table file behind the LDC flag
    ASSERT_EQ(full.Initialize(AlgoTypeConfig{3, 1, 1, 1, 1}), RC_Success);
    const DataFlow& all = *full.core.DataManager();
    for (DataKey key :
         {kDataKeyGyro, kDataKeyOis, kDataKeyLdc, kDataKeyFovc, kDataKeySat, kDataKeyFeature}) {
        EXPECT_NE(all.FindProcessor(key), nullptr) << key;
    }

    CoreFixture inter;
    ASSERT_EQ(inter.Initialize(AlgoTypeConfig{2, 0, 0, 0, 0}), RC_Success);
    // Kind 2 reports slot -1, where kind 1 above reports 0.
    EXPECT_EQ(inter.core.Algorithm()->WorkerSlot(), -1);
}

TEST(FrameControlFlags, FlagsWithoutTheirProcessorAreCleared) {
    CoreFixture f;
    // Only the last flag is on, which leaves the OIS processor as the one optional processor.
    ASSERT_EQ(f.Initialize(AlgoTypeConfig{1, 0, 0, 0, 1}), RC_Success);
    f.core.initFrameControlFlag(ControlFlags{1, 1, 1, 2, 2, 1});
    // No frame has been processed yet, so the flags land in slot 0. The OIS value must survive as
    // 2, not be reduced to 1, and the ers flag is kept without any optional processor.
    const frameInfo& slot = f.core.Ring().At(0);
    EXPECT_EQ(slot.fovcFlag, 0);
    EXPECT_EQ(slot.ldcFlag, 0);
    EXPECT_EQ(slot.satFlag, 0);
    EXPECT_EQ(slot.disFlag, 0);
    EXPECT_EQ(slot.oisFlag, 2);
    EXPECT_EQ(slot.ersFlag, 1);
}

TEST(DumpPrefix, NamesDelayStreamAndLocalTime) {
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so these fields mean 3 January 2024, and
    // the prefix has to print the month as 01.
    local.tm_year = 2024 - 1900;
    local.tm_mon = 0;
    local.tm_mday = 3;
    local.tm_hour = 14;
    local.tm_min = 39;
    local.tm_sec = 18;
    char text[kDumpPrefixCapacity];
    EXPECT_GT(FormatDumpPrefix(text, sizeof(text), 10, 1, local), 0);
    EXPECT_STREQ(text, "d10_s1_20240103_143918");
    // The full text has 22 characters plus the terminator, so 8 bytes cannot hold it. The
    // formatter then answers a negative value and leaves an empty string, not a cut-off prefix.
    char tiny[8];
    EXPECT_LT(FormatDumpPrefix(tiny, sizeof(tiny), 10, 1, local), 0);
    EXPECT_STREQ(tiny, "");
}

struct WindowCase {
    const char* name;
    TimeIntervalInput input;
    SampleWindow gyro;
    SampleWindow ois;
};

class SampleWindows : public ::testing::TestWithParam<WindowCase> {};

TEST_P(SampleWindows, CoverExposureAndReadoutRoundedOutwards) {
    eisHandle core;
    SampleWindow windows[kSampleWindowCount];
    ASSERT_EQ(core.GetTimeInterval(33333, GetParam().input, windows), RC_Success);
    EXPECT_EQ(windows[0].start, GetParam().gyro.start);
    EXPECT_EQ(windows[0].end, GetParam().gyro.end);
    EXPECT_EQ(windows[1].start, GetParam().ois.start);
    EXPECT_EQ(windows[1].end, GetParam().ois.end);
    // Windows from index 2 on repeat the gyro window; only index 1, the OIS window, differs.
    for (int k = 2; k < kSampleWindowCount; ++k) {
        EXPECT_EQ(windows[k].start, windows[0].start);
        EXPECT_EQ(windows[k].end, windows[0].end);
    }
}

// The OIS window is the gyro window moved 3000 earlier: 971333 - 3000 = 968333. Compared with
// noExposureNoReadout, the worked example starts 10000 earlier, 5000 for the mid time moved by
// direction -1 and 5000 for the half exposure before it. With direction +1 those two cancel, so
// the start is 981333 again.
INSTANTIATE_TEST_SUITE_P(Table, SampleWindows,
                         ::testing::Values(WindowCase{"workedExample",
                                                      {1000000, 20000, 10000, 3000, 0, -1},
                                                      {971333, 1028834},
                                                      {968333, 1025834}},
                                           // +1 moves the first line's mid time later by half the
                                           // exposure instead of earlier.
                                           WindowCase{"expoDirectPlusOne",
                                                      {1000000, 20000, 10000, 3000, 0, 1},
                                                      {981333, 1038834},
                                                      {978333, 1035834}},
                                           WindowCase{"noExposureNoReadout",
                                                      {1000000, 0, 0, 3000, 0, -1},
                                                      {981333, 1008000},
                                                      {978333, 1005000}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Start-of-frame times at either end of the 64-bit range give windows that stop at that end.
TEST(SampleWindows, StayInsideTheTimeRange) {
    eisHandle core;
    SampleWindow windows[kSampleWindowCount];
    const int64_t latest = std::numeric_limits<int64_t>::max();
    const int64_t earliest = std::numeric_limits<int64_t>::min();
    // The worked example reaches 28834 past the frame time, which would overflow here. The OIS end
    // must also be the limit itself, so taking the 3000 off an end that was already limited would
    // fail with latest - 3000.
    ASSERT_EQ(core.GetTimeInterval(33333, {latest, 20000, 10000, 3000, 0, -1}, windows),
              RC_Success);
    EXPECT_EQ(windows[0].end, latest);
    EXPECT_EQ(windows[1].end, latest);
    EXPECT_GT(windows[0].start, latest - 40000);
    // The negative offset moves the OIS window later. Applied to a start that was already limited
    // it would give earliest + 3000, so the limit has to hold for the combined result.
    ASSERT_EQ(core.GetTimeInterval(33333, {earliest, 20000, 10000, -3000, 0, -1}, windows),
              RC_Success);
    EXPECT_EQ(windows[0].start, earliest);
    EXPECT_EQ(windows[1].start, earliest);
    EXPECT_LT(windows[0].end, earliest + 40000);
}

// The test fixes the lower and upper focal lengths at 1 and 2 and the gyro offsets at 3000 and
// 5000, so the cases only vary exposure, range and threshold.
struct BlendCase {
    const char* name;
    float exposure;
    float expoLower, expoUpper, expoThreshold;
    float focal, offset;
};

class ExposureBlend : public ::testing::TestWithParam<BlendCase> {};

TEST_P(ExposureBlend, BlendsFocalLengthAndGyroOffsetAboveTheThreshold) {
    const BlendCase& c = GetParam();
    Config::EISParams eis;
    eis.focalLengthLower.value = 1.0f;
    eis.focalLengthUpper.value = 2.0f;
    eis.gyroOffsetLower.value = 3000.0f;
    eis.gyroOffsetUpper.value = 5000.0f;
    Config::ExpoParams expo;
    expo.expoLower.value = c.expoLower;
    expo.expoUpper.value = c.expoUpper;
    expo.expoThreshold.value = c.expoThreshold;
    eisHandle core;
    CurrentEISParams out{};
    ASSERT_EQ(core.GetCurrentEISParams(eis, expo, c.exposure, out), RC_Success);
    EXPECT_FLOAT_EQ(out.focalLength, c.focal);
    EXPECT_FLOAT_EQ(out.gyroOffset, c.offset);
}

// The weight is (exposure - lower) / (upper - lower). Halfway: 17500 / 35000 = 0.5, giving 1.5 and
// 4000. Beyond the upper end: 70000 / 35000 = 2, giving 3 and 7000. An exposure equal to the
// threshold is not above it, so the lower values stay. An empty range, whose width 0 would be the
// divisor, also keeps the lower values.
INSTANTIATE_TEST_SUITE_P(
    Table, ExposureBlend,
    ::testing::Values(BlendCase{"atThreshold", 25000, 5000, 40000, 25000, 1.0f, 3000.0f},
                      BlendCase{"halfway", 22500, 5000, 40000, 20000, 1.5f, 4000.0f},
                      BlendCase{"beyondUpperNotClamped", 75000, 5000, 40000, 20000, 3.0f, 7000.0f},
                      BlendCase{"emptyRange", 30000, 8000, 8000, 20000, 1.0f, 3000.0f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
