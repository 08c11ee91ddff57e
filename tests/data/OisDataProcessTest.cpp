/*
 * Exercises the OIS processor from pushed sample to answered query. Ois builds a sample, PushData
 * converts it into a ring slot that RingEntry exposes, and Query looks a time up and hands back
 * the return code with a copy of the record. No processor is shared between tests, so slots and
 * counts start from zero in each. Samples of one sensor have to be pushed in rising time order,
 * since an equal or earlier time is refused.
 */
#include "data/OisDataProcess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "common/base/Switches.h"
#include "data/DataStatus.h"
#include "platform/AndroidLog.h"
#include "platform/TestSeams.h"

namespace {

constexpr uint32_t kSensorA = 0;
constexpr uint32_t kSensorB = 2;

// A sample at `timeUs` (delivered in nanoseconds) stored as delivered unless a mode is given.
std::shared_ptr<OisInfo> Ois(uint32_t sensor, uint64_t timeUs, std::vector<double> data,
                             int32_t mode = 0, float gainX = 1.0f, float gainY = 1.0f,
                             float angle = 0.0f) {
    auto sample = std::make_shared<OisInfo>();
    sample->sensorId = sensor;
    // Level 3 goes with nanoseconds: 1000 us is delivered as 1000000 and is 1000 again in the
    // ring.
    sample->timeStamp = timeUs * 1000;
    sample->timeLevel = 3;
    sample->data = std::move(data);
    sample->oisMode = mode;
    sample->translationGainX = gainX;
    sample->translationGainY = gainY;
    sample->oisAxisAngle = angle;
    return sample;
}

struct Answer {
    int32_t ret;
    OisDataStruct value;
};

Answer Query(OisDataProcess& ois, uint32_t sensor, uint64_t timeUs) {
    auto query = std::make_shared<OisDataStruct>();
    query->sensorId = sensor;
    query->timeStamp = timeUs;
    // The zeros show whether a lookup wrote anything, because the return code is 0 even when no
    // sample answers.
    query->data.assign(3, 0.0);
    SharedRecord record = query;
    const int32_t ret = ois.GetData(0, record);
    return {ret, *static_cast<OisDataStruct*>(record.get())};
}

TEST(OisProcess, ConversionForms) {
    // The gains scale x and y, then the angle turns them. Rotation at 0 degrees gives 0.5 * 2 = 1
    // and 0.25 * 3 = 0.75; at 90 degrees x = 0 * 0.5 - 1 * 0.25 = -0.25 and y = 0.5. The rotation
    // form adds a third value, the negated first one, while the shift form keeps two. Any other
    // mode stores the raw pair, ignoring gains and angle. The 90 degree cases need a tolerance
    // because that angle is not exact in radians.
    struct Case {
        const char* name;
        int32_t mode;
        float gainX, gainY, angle;
        std::vector<double> expected;
        double tolerance;
    } const cases[] = {
        {"rotation, angle 0", kOisModeRotation, 2.0f, 3.0f, 0.0f, {1.0, 0.75, -1.0}, 0.0},
        {"rotation, angle 90", kOisModeRotation, 1.0f, 1.0f, 90.0f, {-0.25, 0.5, 0.25}, 1e-7},
        {"shift, angle 90", kOisModeShift, 1.0f, 1.0f, 90.0f, {-0.25, 0.5}, 1e-7},
        {"shift, angle 0", kOisModeShift, 2.0f, 4.0f, 0.0f, {1.0, 1.0}, 0.0},
        {"other mode", 0, 2.0f, 3.0f, 45.0f, {0.5, 0.25}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new processor per case puts the sample in slot 0.
        OisDataProcess ois;
        ASSERT_EQ(
            0, ois.PushData(Ois(kSensorA, 1000, {0.5, 0.25}, c.mode, c.gainX, c.gainY, c.angle)));
        const OisInfo& entry = ois.RingEntry(0);
        ASSERT_EQ(c.expected.size(), entry.data.size());
        for (size_t k = 0; k < c.expected.size(); ++k) {
            EXPECT_NEAR(c.expected[k], entry.data[k], c.tolerance) << k;
        }
        EXPECT_EQ(1000u, entry.timeStamp);
        EXPECT_EQ(kDataStatusConverted, entry.timeLevel);
    }
}

// One processor over samples whose mounting angle changes: each sample is turned by its own
// angle, down to the sign of a zero (-0 degrees has a sine of -0).
TEST(OisProcess, EachSampleTurnsByItsOwnAngle) {
    // 0 and -0 compare equal as floats although their sines differ in sign, so reusing the
    // previous sine whenever the angle compares equal would fail the second and third steps. Later
    // steps change angle and mode again to show that nothing carries over.
    struct Step {
        int32_t mode;
        float angle;
        double expected0;
        bool negativeZero;  // expected0 is 0 with this sign
    } const steps[] = {
        {kOisModeRotation, 0.0f, 0.0, true},    // 1 * -0 - 0 * 1 = -0
        {kOisModeRotation, -0.0f, 0.0, false},  // 1 * -0 - (-0) * 1 = +0
        {kOisModeRotation, 0.0f, 0.0, true},
        {kOisModeRotation, 90.0f, -1.0, false},  // cos 90 * -0 - 1 * 1
        {kOisModeShift, 90.0f, -1.0, false},
        {kOisModeShift, -0.0f, 0.0, false},  // shift form: x and y pass the gains first
        {kOisModeRotation, 90.0f, -1.0, false},
    };
    OisDataProcess ois;
    uint64_t timeUs = 1000;
    int32_t slot = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "slot " << slot);
        ASSERT_EQ(
            0, ois.PushData(Ois(kSensorA, timeUs, {-0.0, 1.0}, step.mode, 1.0f, 1.0f, step.angle)));
        const double value = ois.RingEntry(slot).data[0];
        EXPECT_NEAR(step.expected0, value, 1e-7);
        // EXPECT_NEAR accepts either zero, so the sign needs its own check.
        if (step.expected0 == 0.0) {
            EXPECT_EQ(step.negativeZero, std::signbit(value));
        }
        timeUs += 1000;
        ++slot;
    }
}

TEST(OisProcess, SameSensorLookups) {
    OisDataProcess ois;
    ASSERT_EQ(0, ois.PushData(Ois(kSensorA, 1000, {1.0, 10.0})));
    ASSERT_EQ(0, ois.PushData(Ois(kSensorA, 2000, {3.0, 30.0})));
    ASSERT_EQ(0, ois.PushData(Ois(kSensorA, 3000, {5.0, 50.0})));
    // Values are linear between the two neighbours: 1500 is halfway from 1000 to 2000, so 1 + 0.5
    // * 2 = 2; 2750 is three quarters of the way from 2000 to 3000, so 3 + 0.75 * 2 = 4.5.
    struct Case {
        const char* name;
        uint64_t timeUs;
        double d0, d1;
        int32_t status;
    } const cases[] = {
        {"midway", 1500, 2.0, 20.0, kDataStatusConverted},
        {"exact older entry", 2000, 3.0, 30.0, kDataStatusConverted},
        {"three quarters", 2750, 4.5, 45.0, kDataStatusConverted},
        // The newest entry is reached through the fallback: its values, status left 0.
        {"exact newest", 3000, 5.0, 50.0, kDataStatusEmpty},
        {"after the span", 9000, 5.0, 50.0, kDataStatusEmpty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Answer a = Query(ois, kSensorA, c.timeUs);
        EXPECT_EQ(0, a.ret);
        // The answer keeps the queried time, also when the values come from a sample with another
        // time, as for 9000.
        EXPECT_EQ(c.timeUs, a.value.timeStamp);
        ASSERT_GE(a.value.data.size(), 2u);
        EXPECT_NEAR(c.d0, a.value.data[0], 1e-6);
        EXPECT_NEAR(c.d1, a.value.data[1], 1e-5);
        EXPECT_EQ(c.status, a.value.dataStatus);
    }
    // Two raw values interpolate into the first two of the three-value answer.
    EXPECT_EQ(0.0, Query(ois, kSensorA, 1500).value.data[2]);
}

TEST(OisProcess, InterleavedSensorsTakeTheQueriedSensorsSample) {
    OisDataProcess ois;
    ASSERT_EQ(0, ois.PushData(Ois(kSensorA, 1000, {1.0, 1.0})));
    ASSERT_EQ(0, ois.PushData(Ois(kSensorB, 2000, {7.0, 7.0})));
    ASSERT_EQ(0, ois.PushData(Ois(kSensorA, 3000, {3.0, 3.0})));
    // Neighbours of different sensors are not blended. The one belonging to the queried sensor
    // supplies its values unchanged, whether it is the older or the newer of the two, and the
    // status stays empty as it does for the fallback.
    struct Case {
        const char* name;
        uint32_t sensor;
        uint64_t timeUs;
        double d0;
    } const cases[] = {
        {"A between A and B: A's value", kSensorA, 1500, 1.0},
        {"B between A and B: B's value", kSensorB, 1500, 7.0},
        {"A between B and A: A's later value", kSensorA, 2500, 3.0},
        {"B between B and A: B's value", kSensorB, 2500, 7.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Answer a = Query(ois, c.sensor, c.timeUs);
        EXPECT_EQ(0, a.ret);
        EXPECT_EQ(c.d0, a.value.data[0]);
        EXPECT_EQ(kDataStatusEmpty, a.value.dataStatus);
    }
}

TEST(OisProcess, UnknownSensorLeavesTheQueryRecord) {
    OisDataProcess ois;
    // Nothing stored yet: even sensor 0, the sensor of the empty slots, gets no answer.
    Answer a = Query(ois, kSensorA, 500);
    EXPECT_EQ(0, a.ret);
    EXPECT_EQ(std::vector<double>(3, 0.0), a.value.data);

    ASSERT_EQ(0, ois.PushData(Ois(kSensorB, 1000, {1.0, 1.0})));
    ASSERT_EQ(0, ois.PushData(Ois(kSensorB, 2000, {2.0, 2.0})));
    // Sensor 5 is never pushed. Time 1500 lies between the stored samples and 9000 after them, so
    // both the neighbour search and the fallback to the newest sample must leave the record alone.
    a = Query(ois, 5, 1500);
    EXPECT_EQ(std::vector<double>(3, 0.0), a.value.data);
    a = Query(ois, 5, 9000);
    EXPECT_EQ(std::vector<double>(3, 0.0), a.value.data);
}

TEST(OisProcess, StaleOnlyAgainstTheSameSensor) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    OisDataProcess ois;
    ASSERT_EQ(0, ois.PushData(Ois(kSensorA, 2000, {1.0, 1.0})));
    struct Case {
        const char* name;
        std::shared_ptr<OisInfo> sample;
        int32_t ret;
    };
    // The cases share one ring and depend on their order: the refused samples must leave the
    // stored time at 2000. The bad values come with time 3000, which is new enough, so the value
    // alone gets them refused. The last sample is older than the stored one but from another
    // sensor, so it is accepted.
    const Case cases[] = {
        {"same sensor, same time", Ois(kSensorA, 2000, {1.0, 1.0}), 1},
        {"same sensor, earlier", Ois(kSensorA, 1000, {1.0, 1.0}), 1},
        {"NaN position", Ois(kSensorA, 3000, {nan, 1.0}), 1},
        {"infinite position", Ois(kSensorA, 3000, {1.0, -std::numeric_limits<double>::infinity()}),
         1},
        {"a single value", Ois(kSensorA, 3000, {1.0}), 1},
        {"other sensor, earlier", Ois(kSensorB, 1000, {1.0, 1.0}), 0},
    };
    int32_t count = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.ret, ois.PushData(c.sample));
        // Only accepted samples may raise the count.
        count += c.ret == 0 ? 1 : 0;
        EXPECT_EQ(count, ois.DataCount());
    }
}

TEST(OisProcess, RingWrapKeepsTheLastThousand) {
    OisDataProcess ois;
    // Sample i has time 1000 + 10 * i and value i. With 1000 slots, samples 1000 to 1002 overwrite
    // slots 0 to 2, so the newest slot is 2 and the oldest sample left is number 3, at time 1030.
    for (uint64_t i = 0; i < 1003; ++i) {
        ASSERT_EQ(0, ois.PushData(Ois(kSensorA, 1000 + i * 10, {double(i), 0.0})));
    }
    EXPECT_EQ(2, ois.NewestSlot());
    EXPECT_NEAR(500.5, Query(ois, kSensorA, 1000 + 5005).value.data[0], 1e-9);
    // Time 10995 lies between sample 999 in the last slot and sample 1000 in slot 0, so this
    // lookup has to interpolate across the ring's seam.
    EXPECT_NEAR(999.5, Query(ois, kSensorA, 1000 + 9995).value.data[0], 1e-9);
    // Older than the oldest kept sample: the newest one answers, with a line of the query.
    eis::platform::testing::LogCapture log;
    // The switch is global, so it is turned on only around this one query and off again before
    // other tests run. The logged difference is signed although the times are unsigned: 1015 -
    // 11020 = -10005.
    g_switch.log.dataCheck.store(true);
    EXPECT_EQ(1002.0, Query(ois, kSensorA, 1000 + 15).value.data[0]);
    g_switch.log.dataCheck.store(false);
    EXPECT_EQ(
        log.Named(eis::platform::kLogDebug),
        std::vector<std::string>{
            "[GetData] don't find match ois data: timeStamp [1015] sensorId [0] "
            "diffTime[-10005], use the newest![index, timeStamp, xyz] [2, 11020, 1002.000000, "
            "0.000000, 0.000000]"});
}

}  // namespace
