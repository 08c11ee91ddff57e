/*
 * Drives the motion judgement of the gyro processor: window and count setup, deviation of the rate
 * magnitude, hysteresis flags and panning. InitialParam turns time-based settings into sample
 * counts using the configured interval; PushData then feeds the windows and writes the resulting
 * flags and deviation into the ring entry. If the counts cannot be formed, InitialParam returns 1
 * and logs one error, yet angles are still integrated. Some tests call JudgeState directly on a
 * record of their own, which needs no configuration.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "data/DataTestUtil.h"
#include "data/GyroDataProcess.h"
#include "platform/AndroidLog.h"
#include "platform/TestSeams.h"

using datatest::Gyro;
using datatest::GyroCfg;

namespace {

constexpr uint64_t kT0 = 1'000'000'000;  // ns

// The step should agree with the interval given to InitialParam when a test reasons in seconds,
// because window lengths and counts come from the configured interval and not from the sample
// times.
void PushSeries(GyroDataProcess& gyro, int count, uint64_t stepNs, double x) {
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(0, gyro.PushData(Gyro(kT0 + i * stepNs, x)));
    }
}

// The three rows describe the same 2.5 ms in milliseconds, microseconds and nanoseconds, so the
// counts must be identical. A window of 200 samples spans 0.5 s, and an enter count of 160 spans
// 0.4 s.
TEST(GyroMotionStatus, DefaultCountsAtTwoAndAHalfMilliseconds) {
    struct Case {
        float interval;
        int32_t level;
    } const cases[] = {{2.5f, 1}, {2500.0f, 2}, {2500000.0f, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        GyroDataProcess gyro;
        ASSERT_EQ(0, gyro.InitialParam(GyroCfg(c.interval, c.level, datatest::DefaultMotion())));
        EXPECT_TRUE(gyro.MotionJudgeEnabled());
        EXPECT_EQ(200, gyro.MagnitudeWindowLen());
        EXPECT_EQ(160, gyro.Tripod().enterCount);
        EXPECT_EQ(20, gyro.Tripod().exitCount);
        EXPECT_EQ(80, gyro.HandleStatic().enterCount);
        EXPECT_EQ(40, gyro.Trot().exitCount);
        EXPECT_EQ(80, gyro.Panning().enterCount);
    }
}

TEST(GyroMotionStatus, UnusableIntervalTurnsTheJudgementOff) {
    const float cases[] = {0.0f, -2.5f, std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity()};
    for (float interval : cases) {
        SCOPED_TRACE(interval);
        // The capture has to exist before InitialParam runs, since the error is logged during that
        // call.
        eis::platform::testing::LogCapture log;
        GyroDataProcess gyro;
        // Every range contains every value: a running judgement would raise all flags.
        MotionStatusValues motion = datatest::DefaultMotion();
        motion.tripodThreshStdMinFactor = motion.handlestaticThreshStdMinFactor = -1.0f;
        motion.trotThreshStdMinFactor = -1.0f;
        EXPECT_EQ(1, gyro.InitialParam(GyroCfg(interval, 1, motion)));
        EXPECT_FALSE(gyro.MotionJudgeEnabled());
        const std::vector<std::string> errors = log.Named(eis::platform::kLogError);
        ASSERT_EQ(1u, errors.size());
        // Compared as a prefix, because the rejected interval is printed next and its text differs
        // from case to case.
        EXPECT_EQ(0u, errors[0].find("[InitMotionStatus] GyroDataProcess InitialParam: invalid "
                                     "gyroSampleInterval ["))
            << errors[0];

        PushSeries(gyro, 5, 1'000'000, 1.0);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(0, gyro.RingEntry(i).tripodFlag);
            EXPECT_EQ(0, gyro.RingEntry(i).handleStaticFlag);
            EXPECT_EQ(0, gyro.RingEntry(i).trotFlag);
        }
        // Four intervals of 1 ms at rate 1 give 0.004: the integration uses the sample times, not
        // the unusable configured interval.
        EXPECT_DOUBLE_EQ(0.004, gyro.RingEntry(4).x);  // conversion goes on
    }
}

// 0.001 s divided by 2.5 ms is 0.4, which becomes 0 samples. Mean and deviation divide by the
// window length, so a window of 0 cannot be judged.
TEST(GyroMotionStatus, ZeroLengthMagnitudeWindowTurnsTheJudgementOff) {
    MotionStatusValues motion = datatest::DefaultMotion();
    motion.motionValueBufMaxFactor = 0.001f;  // shorter than one 2.5 ms sample
    GyroDataProcess gyro;
    eis::platform::testing::LogCapture log;
    EXPECT_EQ(1, gyro.InitialParam(GyroCfg(2.5f, 1, motion)));
    EXPECT_FALSE(gyro.MotionJudgeEnabled());
    EXPECT_EQ(log.Named(eis::platform::kLogError),
              std::vector<std::string>{"[InitMotionStatus] GyroDataProcess InitialParam: invalid "
                                       "magnitude window length [0], motion judgement off"});
    PushSeries(gyro, 3, 2'500'000, 1.0);
    EXPECT_EQ(3, gyro.DataCount());
}

// While the window fills, the mean and the deviation are divided by its full length, but the
// squared differences are summed over the samples present. The first sample gives mean 0.0025,
// difference 0.4975 and a deviation of about 0.035; a steady rate therefore looks like motion
// until sample 199 completes the window.
TEST(GyroMotionStatus, DeviationDividesByTheFullWindowAndReachesZeroWhenFull) {
    GyroDataProcess gyro;
    ASSERT_EQ(0, gyro.InitialParam(GyroCfg(2.5f, 1, datatest::DefaultMotion())));
    PushSeries(gyro, 400, 2'500'000, 0.5);
    // First sample: one value in a 200-long window, mean 0.5 / 200 over the full length.
    const float d = 0.5f - static_cast<float>(0.5 / 200);
    EXPECT_FLOAT_EQ(std::sqrt(d * d / 200.0f), gyro.RingEntry(0).gyroStd);
    EXPECT_GT(gyro.RingEntry(100).gyroStd, 0.0f);
    EXPECT_EQ(0.0f, gyro.RingEntry(199).gyroStd);
    // Sample 399 comes a full window later, so this also covers the window after old values have
    // been replaced.
    EXPECT_EQ(0.0f, gyro.RingEntry(399).gyroStd);
    // Zero lies outside the open ranges starting at 0.
    EXPECT_EQ(0, gyro.RingEntry(399).tripodFlag);
    EXPECT_EQ(0, gyro.RingEntry(399).handleStaticFlag);
    EXPECT_EQ(0, gyro.RingEntry(399).trotFlag);
}

// With an enter count of 3 the flag comes on at the fourth in-range value in a row, and with an
// exit count of 2 it goes off at the third outside value in a row. One value on the other side
// restarts the count. Counters and flag live in the record, so the order of the steps matters.
TEST(GyroMotionStatus, HysteresisSwitchesAfterTheCountAndResetsOnTheOtherSide) {
    GyroDataProcess gyro;
    MotionStateRecord record;
    record.min = 0.0f;
    record.max = 1.0f;
    record.enterCount = 3;
    record.exitCount = 2;
    const float in = 0.5f;
    const float out = 2.0f;
    struct Step {
        float value;
        uint8_t flag;
    } const steps[] = {
        {in, 0},   {in, 0},   {out, 0},           // interrupted: counter reset
        {in, 0},   {in, 0},   {in, 0},  {in, 1},  // on at the 4th in-range sample
        {in, 1},   {out, 1},  {out, 1}, {in, 1},  // one inside resets the exit count
        {out, 1},  {out, 1},  {out, 0},           // off at the 3rd out-of-range
        {1.0f, 0}, {0.0f, 0},                     // the range is open
    };
    int index = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(index++);
        gyro.JudgeState(record, step.value);
        EXPECT_EQ(step.flag, record.flag);
    }
}

// One more increment would overflow a signed 32-bit counter, so it stays at the maximum, where it
// still exceeds the enter count of 5 and keeps the flag on.
TEST(GyroMotionStatus, HysteresisCountersSaturate) {
    GyroDataProcess gyro;
    MotionStateRecord record;
    record.min = 0.0f;
    record.max = 1.0f;
    record.enterCount = 5;
    record.enterCounter = INT32_MAX;
    gyro.JudgeState(record, 0.5f);
    EXPECT_EQ(INT32_MAX, record.enterCounter);
    EXPECT_EQ(1, record.flag);
}

TEST(GyroMotionStatus, PanningNeedsAMeanInRangeThatStillChanges) {
    // Rate 0.9 on x at 10 ms: the 90-sample means ramp up, h = mean^2 changes by more than
    // 0.03 against 20 samples back from sample 17 on and leaves (0.01, 0.5) at sample 70.
    MotionStatusValues motion = datatest::InertMotion();
    // The window must come out above zero samples, otherwise the whole judgement, panning
    // included, would be switched off.
    motion.motionValueBufMaxFactor = 0.1f;
    motion.panningThreshStdMinFactor = 0.01f;
    motion.panningThreshStdMaxFactor = 0.5f;
    GyroDataProcess gyro;
    ASSERT_EQ(0, gyro.InitialParam(GyroCfg(10.0f, 1, motion)));
    PushSeries(gyro, 120, 10'000'000, 0.9);
    for (int i = 0; i < 120; ++i) {
        SCOPED_TRACE(i);
        // The mean at sample i is 0.01 * (i + 1). At 16 h is 0.0289, too small a change from the
        // empty history; at 17 it is 0.0324. At 69 h is 0.49, still in range; at 70 it is 0.5041
        // and the flag drops.
        EXPECT_EQ((i >= 17 && i < 70) ? 1 : 0, gyro.RingEntry(i).panningFlag);
    }
}

TEST(GyroMotionStatus, ReconfigurationClearsFlagsButKeepsCounters) {
    MotionStatusValues motion = datatest::InertMotion();
    motion.trotThreshStdMinFactor = -1.0f;
    motion.trotThreshStdMaxFactor = 100.0f;
    motion.trotCountThreshEnterFactor = 0.002f;  // on at the third sample
    GyroDataProcess gyro;
    ASSERT_EQ(0, gyro.InitialParam(GyroCfg(1.0f, 1, motion)));
    PushSeries(gyro, 3, 1'000'000, 1.0);
    ASSERT_EQ(1, gyro.Trot().flag);
    ASSERT_EQ(0, gyro.InitialParam(GyroCfg(1.0f, 1, motion)));
    EXPECT_EQ(0, gyro.Trot().flag);
    // The kept counter of 3 is already past the enter count of 2, so the run of in-range samples
    // does not start over after reconfiguring.
    EXPECT_EQ(3, gyro.Trot().enterCounter);
}

}  // namespace
