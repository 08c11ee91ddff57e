/*
 * Pushes angular rates into the gyro processor and reads back the angles it integrates, either
 * straight from the ring or through timed lookups. A stored angle is the previous angle plus the
 * previous sample's rate times the elapsed seconds, so a sample's own rate shows up one entry
 * later. Lookups take microseconds and interpolate between two neighbouring entries; without such
 * a pair they fall back to the newest entry and return 1. Configuration comes before pushing,
 * since it sets the mirroring and the motion judgement that can freeze the angles.
 */
#include "data/GyroDataProcess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "data/DataStatus.h"
#include "data/DataTestUtil.h"

using datatest::Gyro;
using datatest::GyroCfg;
using datatest::GyroQuery;

namespace {

// Equals 1'000'000 us, so with the step below sample i is stored at 1'000'000 + 1'000 * i us.
constexpr uint64_t kT0 = 1'000'000'000;  // ns
constexpr uint64_t kStepNs = 1'000'000;  // 1 ms

// A processor configured with a 1 ms interval and no motion state ever switching on.
class GyroProcessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(0, gyro.InitialParam(GyroCfg(1.0f, 1, datatest::InertMotion())));
    }
    // Pushes `count` samples 1 ms apart from kT0 with rate (x, y, z).
    void PushConstant(int count, double x, double y = 0.0, double z = 0.0) {
        // A failed ASSERT leaves this helper but not the calling test, which then goes on with
        // fewer samples than it asked for.
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(0, gyro.PushData(Gyro(kT0 + i * kStepNs, x, y, z)));
        }
    }
    // The answer of a lookup at `timeUs` and its return code.
    GyroDataStruct Lookup(int64_t timeUs, int32_t* ret) {
        // The answer is read through `record` after the call, because GetData receives the pointer
        // itself and may leave another record in it.
        SharedRecord record = GyroQuery(timeUs);
        *ret = gyro.GetData(0, record);
        return *static_cast<GyroDataStruct*>(record.get());
    }

    GyroDataProcess gyro;
};

// The second angle uses the first rate over 2.5 ms, for x 0.1 * 0.0025 = 0.00025. The second
// sample's rates of 5, 6 and 7 have no effect yet; they would count from a third sample on.
TEST_F(GyroProcessTest, FirstSampleIsZeroAndSecondIntegratesTheFirstRate) {
    ASSERT_EQ(0, gyro.PushData(Gyro(kT0, 0.1, 0.2, 0.3)));
    ASSERT_EQ(0, gyro.PushData(Gyro(kT0 + 2'500'000, 5.0, 6.0, 7.0)));

    const GyroDataStruct& first = gyro.RingEntry(0);
    EXPECT_EQ(1'000'000, first.timeStamp);
    EXPECT_EQ(0.0, first.x);
    EXPECT_EQ(0.0, first.y);
    EXPECT_EQ(0.0, first.z);
    EXPECT_EQ(kDataStatusConverted, first.dataStatus);

    const GyroDataStruct& second = gyro.RingEntry(1);
    EXPECT_EQ(1'002'500, second.timeStamp);
    // Compared bit for bit, with the expected value formed by one fused multiply-add onto the
    // first angle, 0.
    EXPECT_EQ(std::fma(0.1, 0.0025, 0.0), second.x);
    EXPECT_EQ(std::fma(0.2, 0.0025, 0.0), second.y);
    EXPECT_EQ(std::fma(0.3, 0.0025, 0.0), second.z);
    EXPECT_EQ(2, gyro.DataCount());
}

// A refused sample must leave no trace, neither in the ring nor in the remembered time and rate
// that the next accepted sample builds on.
TEST_F(GyroProcessTest, RejectedSamplesLeaveRingAndCountUnchanged) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        uint64_t timeNs;
        double x, y, z;
        int32_t timeLevel;
    } const cases[] = {
        {"same timestamp", kT0, 1.0, 0.0, 0.0, datatest::kNanoseconds},
        {"earlier timestamp", kT0 - 1, 1.0, 0.0, 0.0, datatest::kNanoseconds},
        {"NaN rate", kT0 + kStepNs, nan, 0.0, 0.0, datatest::kNanoseconds},
        {"infinite rate", kT0 + kStepNs, 0.0, -inf, 0.0, datatest::kNanoseconds},
        {"infinite z", kT0 + kStepNs, 0.0, 0.0, inf, datatest::kNanoseconds},
        // 1000^-200 underflows to 0: the interval would be infinite.
        {"time level without a finite interval", kT0 + kStepNs, 1.0, 0.0, 0.0, -200},
    };
    // One accepted sample gives the time cases something to be compared with and fills slot 0, so
    // a wrongly stored sample would appear in slot 1.
    ASSERT_EQ(0, gyro.PushData(Gyro(kT0, 0.5)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sample = Gyro(c.timeNs, c.x, c.y, c.z);
        sample->timeLevel = c.timeLevel;
        EXPECT_EQ(1, gyro.PushData(sample));
        EXPECT_EQ(1, gyro.DataCount());
        EXPECT_EQ(kDataStatusEmpty, gyro.RingEntry(1).dataStatus);
    }
    // The next good sample still integrates the last accepted rate over the real interval.
    ASSERT_EQ(0, gyro.PushData(Gyro(kT0 + kStepNs, 0.0)));
    // Had a refused sample left its time behind, the push at kT0 + 1 ms would have been refused as
    // a repeat; had it left its rate, the angle would not be 0.5 * 0.001.
    EXPECT_DOUBLE_EQ(0.5 * 0.001, gyro.RingEntry(1).x);
}

TEST_F(GyroProcessTest, NonFiniteFirstSampleIsRejected) {
    EXPECT_EQ(1, gyro.PushData(Gyro(kT0, std::numeric_limits<double>::quiet_NaN())));
    // Measured from time 0, the first interval is infinite at this level: 0 * inf would put
    // NaN into the first angle and every one after it.
    auto corruptLevel = Gyro(kT0, 0.5);
    // The rate itself is fine here; the level alone makes the interval unusable, so the check has
    // to cover the very first sample as well.
    corruptLevel->timeLevel = -200;
    EXPECT_EQ(1, gyro.PushData(corruptLevel));
    EXPECT_EQ(0, gyro.DataCount());
    // After two refusals the ring is still empty, so this sample counts as the first and starts at
    // angle 0.
    ASSERT_EQ(0, gyro.PushData(Gyro(kT0, 0.5)));
    EXPECT_EQ(0.0, gyro.RingEntry(0).x);
}

// The last argument of GyroCfg turns mirroring on. Three intervals of 1 ms give x = 3 * 0.001 * 1
// = 0.003, while y and z run the other way to -0.003 and -0.006.
TEST(GyroProcess, MirroredCameraNegatesYAndZOnly) {
    GyroDataProcess gyro;
    ASSERT_EQ(0, gyro.InitialParam(GyroCfg(1.0f, 1, datatest::InertMotion(), 1)));
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(0, gyro.PushData(Gyro(kT0 + i * kStepNs, 1.0, 1.0, 2.0)));
    }
    for (int i = 1; i < 4; ++i) {
        EXPECT_GT(gyro.RingEntry(i).x, gyro.RingEntry(i - 1).x);
        EXPECT_LT(gyro.RingEntry(i).y, gyro.RingEntry(i - 1).y);
        EXPECT_LT(gyro.RingEntry(i).z, gyro.RingEntry(i - 1).z);
    }
    EXPECT_DOUBLE_EQ(0.003, gyro.RingEntry(3).x);
    EXPECT_DOUBLE_EQ(-0.003, gyro.RingEntry(3).y);
    EXPECT_DOUBLE_EQ(-0.006, gyro.RingEntry(3).z);
}

TEST(GyroProcess, TripodFlagFreezesTheAngleFromTheNextSampleOn) {
    // Tripod range (-1, 100) holds every deviation; enter count 2 switches it on at sample 2.
    MotionStatusValues motion = datatest::InertMotion();
    // The lower bound is negative because the range is open: a deviation of exactly 0, as a steady
    // rate produces, would lie outside a range starting at 0.
    motion.tripodThreshStdMinFactor = -1.0f;
    motion.tripodThreshStdMaxFactor = 100.0f;  // every deviation is inside
    motion.tripodCountThreshEnterFactor = 0.002f;
    motion.tripodCountThreshExitFactor = 0.001f;
    GyroDataProcess gyro;
    ASSERT_EQ(0, gyro.InitialParam(GyroCfg(1.0f, 1, motion)));
    for (int i = 0; i < 6; ++i) {
        ASSERT_EQ(0, gyro.PushData(Gyro(kT0 + i * kStepNs, 1.0, 2.0, 3.0)));
    }
    EXPECT_EQ(0, gyro.RingEntry(1).tripodFlag);
    // The flag rises once the run of in-range samples is longer than the enter count: samples 0
    // and 1 reach 2, sample 2 exceeds it.
    EXPECT_EQ(1, gyro.RingEntry(2).tripodFlag);
    // The flagged sample still integrates the previous (unfrozen) rate ...
    EXPECT_DOUBLE_EQ(0.002, gyro.RingEntry(2).x);
    // Two intervals at the unfrozen rate of 3: 2 * 0.001 * 3 = 0.006.
    EXPECT_DOUBLE_EQ(0.006, gyro.RingEntry(2).z);
    // ... and from the next sample on the angles stand still.
    for (int i = 3; i < 6; ++i) {
        // Exact equality is intended: a frozen sample adds nothing at all, so no rounding error
        // creeps in either.
        EXPECT_EQ(gyro.RingEntry(2).x, gyro.RingEntry(i).x);
        EXPECT_EQ(gyro.RingEntry(2).y, gyro.RingEntry(i).y);
        EXPECT_EQ(gyro.RingEntry(2).z, gyro.RingEntry(i).z);
    }
}

// An answer needs a stored entry on both sides of the query time. The newest entry has no later
// neighbour, so even an exact hit on it goes through the fallback and returns 1, with the right
// angle. A quarter of the way from 0.001 to 0.002 gives 0.00125.
TEST_F(GyroProcessTest, LookupsInsideAndOutsideTheStoredSpan) {
    PushConstant(3, 1.0);  // 1000000, 1001000, 1002000 us; x = 0, 0.001, 0.002
    struct Case {
        const char* name;
        int64_t timeUs;
        int32_t ret;
        double x;
        int32_t status;
    } const cases[] = {
        {"exact older entry", 1'001'000, 0, 0.001, kDataStatusConverted},
        {"between entries", 1'000'500, 0, 0.0005, kDataStatusConverted},
        {"quarter way", 1'001'250, 0, 0.00125, kDataStatusConverted},
        {"exact newest entry", 1'002'000, 1, 0.002, kDataStatusConverted},
        {"after the span", 5'000'000, 1, 0.002, kDataStatusConverted},
        // Before the first sample: bracket between the never-written slot 999 and slot 0.
        {"before the first", 500'000, 0, 0.0, kDataStatusMixed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t ret = -1;
        const GyroDataStruct answer = Lookup(c.timeUs, &ret);
        EXPECT_EQ(c.ret, ret);
        // The answer keeps the time that was asked for, also when the angle comes from the newest
        // entry and belongs to an earlier moment.
        EXPECT_EQ(c.timeUs, answer.timeStamp);
        EXPECT_NEAR(c.x, answer.x, 1e-12);
        EXPECT_EQ(c.status, answer.dataStatus);
    }
}

// The match index names the lower entry of the bracket: 1'006'500 lies between slots 6 and 7,
// giving 6. It is a starting point for the next search and not a lower limit, so going back in
// time still works.
TEST_F(GyroProcessTest, LookupResumesAtTheLastMatch) {
    PushConstant(10, 1.0);
    int32_t ret = -1;
    Lookup(1'006'500, &ret);
    EXPECT_EQ(0, ret);
    EXPECT_EQ(6, gyro.MatchIndex());
    // An earlier query is still found: the scan covers the whole ring once.
    const GyroDataStruct earlier = Lookup(1'002'500, &ret);
    EXPECT_EQ(0, ret);
    EXPECT_EQ(2, gyro.MatchIndex());
    EXPECT_NEAR(0.0025, earlier.x, 1e-12);
}

// The fixture has already configured the processor; the second InitialParam replaces that setup
// before the first sample is pushed.
TEST_F(GyroProcessTest, FallbackCarriesNoMotionFlags) {
    MotionStatusValues motion = datatest::InertMotion();
    motion.trotThreshStdMinFactor = -1.0f;
    motion.trotThreshStdMaxFactor = 100.0f;
    ASSERT_EQ(0, gyro.InitialParam(GyroCfg(1.0f, 1, motion)));
    PushConstant(3, 1.0);
    // Shows that the newest entry does carry the flag, so the 0 in the fallback answer means the
    // flag was left out, not that it was never set.
    ASSERT_EQ(1, gyro.RingEntry(2).trotFlag);
    int32_t ret = -1;
    const GyroDataStruct answer = Lookup(9'000'000, &ret);
    EXPECT_EQ(1, ret);
    EXPECT_EQ(0, answer.trotFlag);
    EXPECT_EQ(0.0f, answer.gyroStd);
    const GyroDataStruct inside = Lookup(1'001'000, &ret);
    EXPECT_EQ(1, inside.trotFlag);
}

// After 1005 samples the oldest one kept is sample 5 at 1'005'000 us, in slot 5, right behind the
// newest in slot 4. A time before it finds no bracket, because the neighbouring slot holds a later
// time, and gets the newest angle, 1004 * 0.001 = 1.004. Time 1'999'500 lies between slots 999 and
// 0 and must be bracketed across the end of the array.
TEST_F(GyroProcessTest, RingWrapsAfterAThousandSamples) {
    PushConstant(1005, 1.0);  // sample k in slot k mod 1000; slots 0..4 hold 1000..1004
    EXPECT_EQ(4, gyro.NewestSlot());
    EXPECT_EQ(1'000'000 + 1000 * 1000, gyro.RingEntry(0).timeStamp);
    struct Case {
        const char* name;
        int64_t timeUs;
        int32_t ret;
        double x;
    } const cases[] = {
        {"older than the oldest kept", 1'002'500, 1, 1.004},
        {"inside the old part", 1'005'500, 0, 0.0055},
        {"across the wrap of the slots", 1'999'500, 0, 0.9995},
        {"inside the new part", 2'003'500, 0, 1.0035},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t ret = -1;
        const GyroDataStruct answer = Lookup(c.timeUs, &ret);
        EXPECT_EQ(c.ret, ret);
        // The tolerance is wider than in the short lookups because about a thousand additions have
        // piled up rounding error.
        EXPECT_NEAR(c.x, answer.x, 1e-9);
    }
}

// The stored time and the integration interval are both derived from the level. The three pairs
// are 2 ms apart, so a rate of 1 gives 0.002 whichever unit the samples came in.
TEST(GyroProcess, TimeLevelsConvertToMicroseconds) {
    struct Case {
        int32_t level;
        uint64_t first, second;
        int64_t firstUs, secondUs;
    } const cases[] = {
        {3, 1'000'000'999, 1'002'000'999, 1'000'000, 1'002'000},  // truncated toward zero
        {2, 1'000'000, 1'002'000, 1'000'000, 1'002'000},
        {1, 1'000, 1'002, 1'000'000, 1'002'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        GyroDataProcess gyro;
        ASSERT_EQ(0, gyro.InitialParam(GyroCfg(1.0f, 1, datatest::InertMotion())));
        auto a = Gyro(c.first, 1.0);
        auto b = Gyro(c.second, 1.0);
        a->timeLevel = b->timeLevel = c.level;
        ASSERT_EQ(0, gyro.PushData(a));
        ASSERT_EQ(0, gyro.PushData(b));
        EXPECT_EQ(c.firstUs, gyro.RingEntry(0).timeStamp);
        EXPECT_EQ(c.secondUs, gyro.RingEntry(1).timeStamp);
        EXPECT_DOUBLE_EQ(0.002, gyro.RingEntry(1).x);
    }
}

// A null record returns 1 from all three calls, and GetData leaves the pointer null instead of
// creating a record for it.
TEST(GyroProcess, EmptyRecordsAreRefused) {
    GyroDataProcess gyro;
    SharedRecord none;
    EXPECT_EQ(1, gyro.InitialParam(none));
    EXPECT_EQ(1, gyro.PushData(none));
    EXPECT_EQ(1, gyro.GetData(0, none));
    EXPECT_EQ(nullptr, none);
}

}  // namespace
