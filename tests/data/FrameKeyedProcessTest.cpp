// FOVC and SAT processors: per-frame records found by exact frame time.
#include <gtest/gtest.h>

#include <memory>

#include "data/FovcDataProcess.h"
#include "data/SatDataProcess.h"

namespace {

// Builds records, pushes them into ring-backed processors and looks them up again by exact frame
// time. Samples go in through PushData; Ask sends a query record through GetData with key 0 and
// copies out whatever record the call leaves behind. Queries carry -1 as a marker in their
// payload, so a lookup without a match shows up as return code 1 with the marker still in place.
std::shared_ptr<FovcInfo> Fovc(int64_t timeUs, double endCode) {
    auto record = std::make_shared<FovcInfo>();
    record->timeStamp = timeUs;
    record->endCode = endCode;
    return record;
}

// A matrix record delivered in nanoseconds, with `tag` as its first element.
std::shared_ptr<SatDataStruct> Sat(double timeNs, double tag) {
    auto record = std::make_shared<SatDataStruct>();
    record->timeStamp = timeNs;
    record->timeLevel = 3;
    record->satMatrix[0] = tag;
    record->satMatrix[4] = record->satMatrix[8] = 1.0;
    return record;
}

// The processor works on a shared pointer to the record base, so the result is read back through
// that pointer after the call, not through `query`. The cast relies on the caller pairing the
// processor with its own record type.
template <typename Record>
int32_t Ask(dataProcess& processor, const std::shared_ptr<Record>& query, Record* out) {
    SharedRecord record = query;
    const int32_t ret = processor.GetData(0, record);
    *out = *static_cast<Record*>(record.get());
    return ret;
}

// A lookup at time 0 must not match slots that were never written, whatever time they hold.
TEST(FovcProcess, EmptyRingAnswersNothingEvenForTimeZero) {
    FovcDataProcess fovc;
    FovcInfo out;
    EXPECT_EQ(1, Ask(fovc, Fovc(0, -1.0), &out));
    EXPECT_EQ(-1.0, out.endCode);
}

// Times 1000 to 1300 go into 300 slots: the push with i = 300 lands in slot 0 and replaces time
// 1000, leaving 1001 as the oldest.
TEST(FovcProcess, ExactTimeMatchAndRingRotation) {
    FovcDataProcess fovc;
    for (int64_t i = 0; i < 301; ++i) {
        ASSERT_EQ(0, fovc.PushData(Fovc(1000 + i, static_cast<double>(i))));
    }
    struct Case {
        const char* name;
        int64_t timeUs;
        int32_t ret;
        double endCode;
    } const cases[] = {
        {"overwritten by the 301st", 1000, 1, -1.0},
        {"oldest kept", 1001, 0, 1.0},
        {"newest, in slot 0", 1300, 0, 300.0},
        {"one microsecond past", 1301, 1, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FovcInfo out;
        EXPECT_EQ(c.ret, Ask(fovc, Fovc(c.timeUs, -1.0), &out));
        EXPECT_EQ(c.endCode, out.endCode);
    }
}

// Samples arrive in nanoseconds and are matched in microseconds: 1'000'000'000 ns answers a query
// for 1'000'000. The query time is compared as given, although Sat marks the query with level 3
// too.
TEST(SatProcess, ExactMicrosecondMatchOnly) {
    SatDataProcess sat;
    ASSERT_EQ(0, sat.PushData(Sat(1'000'000'000.0, 7.0)));
    ASSERT_EQ(0, sat.PushData(Sat(1'033'000'000.0, 8.0)));
    struct Case {
        const char* name;
        double timeUs;
        int32_t ret;
        double tag;
    } const cases[] = {
        {"first frame", 1'000'000.0, 0, 7.0},
        {"second frame", 1'033'000.0, 0, 8.0},
        {"1 us late", 1'000'001.0, 1, -1.0},
        {"1 us early", 1'032'999.0, 1, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SatDataStruct out;
        EXPECT_EQ(c.ret, Ask(sat, Sat(c.timeUs, -1.0), &out));
        EXPECT_EQ(c.tag, out.satMatrix[0]);
        EXPECT_EQ(c.timeUs, out.timeStamp);
    }
}

// Both samples land on 2'000 us; the one pushed first sits in slot 0 and wins over the newer one.
TEST(SatProcess, EqualTimesAnswerFromTheLowerSlot) {
    SatDataProcess sat;
    ASSERT_EQ(0, sat.PushData(Sat(2'000'000.0, 1.0)));
    ASSERT_EQ(0, sat.PushData(Sat(2'000'000.0, 2.0)));
    SatDataStruct out;
    EXPECT_EQ(0, Ask(sat, Sat(2'000.0, -1.0), &out));
    EXPECT_EQ(1.0, out.satMatrix[0]);
    EXPECT_EQ(1.0, out.satMatrix[8]);
}

TEST(FrameKeyedProcess, EmptySamplesAreRefused) {
    FovcDataProcess fovc;
    SatDataProcess sat;
    EXPECT_EQ(1, fovc.PushData(nullptr));
    EXPECT_EQ(1, sat.PushData(nullptr));
    EXPECT_EQ(0, fovc.DataCount());
    EXPECT_EQ(0, sat.DataCount());
}

}  // namespace
