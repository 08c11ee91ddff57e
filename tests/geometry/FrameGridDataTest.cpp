#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dataflow/DataFlow.h"
#include "platform/AndroidLog.h"
#include "platform/TestSeams.h"
#include "tests/geometry/FakeProcessor.h"
#include "tests/geometry/WarpFrameFixture.h"

namespace {

using eis::platform::kLogError;
using eis::platform::testing::LogCapture;

// The fractional times make truncation visible: without an offset, row 0 lies at 1000.75 and is
// asked at 1000, while row 1 lies at exactly 1101. The sensor id is set so that the OIS queries
// have a value to carry.
frameInfo TimedFrame() {
    frameInfo frame = MakeWarpFrame();
    frame.m_gridInfo->firstRowTime = 1000.75;
    frame.m_gridInfo->rowTime = 100.25f;
    frame.m_frameStruct.sensorId = 3;
    return frame;
}

TEST(FrameGridDataTest, OneGyroLookupPerRowAtTheRowTime) {
    auto processor = std::make_shared<FakeProcessor<GyroDataStruct>>([](GyroDataStruct& q) {
        // The answer is computed from the query time, so a result stored in the wrong row shows up
        // as a wrong x.
        q.x = static_cast<double>(q.timeStamp) * 1e-6;
        q.dataStatus = 2;
        return true;
    });
    DataFlow dataFlow;
    dataFlow.RegisterProcessor(processor, kDataKeyGyro);
    frameInfo frame = TimedFrame();
    frame.m_gyroGrid.assign(30, GyroDataStruct{});  // stale rows are replaced
    ASSERT_EQ(frame.FindGyroGridData(dataFlow, kDataKeyGyro, -50), 0);

    ASSERT_EQ(frame.m_gyroGrid.size(), 9u);
    ASSERT_EQ(processor->queries.size(), 9u);
    for (size_t i = 0; i < 9; ++i) {
        // 1000.75 + 100.25 i - 50, truncated.
        const int64_t expected = static_cast<int64_t>(950.75 + 100.25 * static_cast<double>(i));
        EXPECT_EQ(processor->queries[i].timeStamp, expected) << i;
        EXPECT_EQ(processor->keys[i], 0u);
        EXPECT_EQ(frame.m_gyroGrid[i].timeStamp, expected);
        EXPECT_DOUBLE_EQ(frame.m_gyroGrid[i].x, static_cast<double>(expected) * 1e-6);
    }
    EXPECT_EQ(frame.m_gyroGrid[0].timeStamp, 950);
    EXPECT_EQ(frame.m_gyroGrid[8].timeStamp, 1752);
}

TEST(FrameGridDataTest, WithoutAProcessorTheRowsKeepTheirQueryTimes) {
    DataFlow dataFlow;
    frameInfo frame = TimedFrame();
    // With nothing registered under the key, the rows are still sized and stamped; value and
    // status stay zero.
    frame.FindGyroGridData(dataFlow, kDataKeyGyro, 0);
    ASSERT_EQ(frame.m_gyroGrid.size(), 9u);
    EXPECT_EQ(frame.m_gyroGrid[1].timeStamp, 1101);
    EXPECT_EQ(frame.m_gyroGrid[1].x, 0.0);
    EXPECT_EQ(frame.m_gyroGrid[1].dataStatus, 0);
}

// What InPlaceProcessor does with the record after answering in it.
enum class Fate { kAnswer, kKeep, kDrop };

// Answers in the query record it is handed (x and the first value: the query time in ms), and
// then, as `fate` says for the lookup's number, keeps a reference to the record or drops it.
template <typename Record>
class InPlaceProcessor : public dataProcess {
  public:
    explicit InPlaceProcessor(std::function<Fate(size_t)> fate) : m_fate(std::move(fate)) {}

    int32_t PushData(const SharedRecord&) override { return 0; }
    int32_t InitialParam(const SharedRecord&) override { return 0; }
    int32_t CheckData(const SharedRecord&) override { return 0; }
    int32_t DataConversion(const SharedRecord&) override { return 0; }

    int32_t GetData(uint32_t, SharedRecord& result) override {
        Answer(*static_cast<Record*>(result.get()));
        switch (m_fate(m_lookups++)) {
            case Fate::kKeep:
                kept.push_back(result);
                break;
            case Fate::kDrop:
                result = nullptr;
                break;
            case Fate::kAnswer:
                break;
        }
        return 0;
    }

    std::vector<SharedRecord> kept;

  private:
    static void Answer(GyroDataStruct& record) {
        record.x = static_cast<double>(record.timeStamp) * 1e-3;
        record.dataStatus = 2;
    }
    static void Answer(OisDataStruct& record) {
        record.data = {static_cast<double>(record.timeStamp) * 1e-3};
        record.dataStatus = 2;
    }

    std::function<Fate(size_t)> m_fate;
    size_t m_lookups = 0;
};

// A query record the processor still holds is never filled for a later row, and a row whose
// record the processor dropped keeps its query values; lookups go on with a new record.
TEST(FrameGridDataTest, RowQueriesLeaveRecordsTheProcessorKeepsOrDrops) {
    const auto fate = [](size_t lookup) {
        return lookup % 3 == 0 ? Fate::kKeep : lookup % 3 == 1 ? Fate::kDrop : Fate::kAnswer;
    };
    auto gyro = std::make_shared<InPlaceProcessor<GyroDataStruct>>(fate);
    auto ois = std::make_shared<InPlaceProcessor<OisDataStruct>>(fate);
    DataFlow dataFlow;
    dataFlow.RegisterProcessor(gyro, kDataKeyGyro);
    dataFlow.RegisterProcessor(ois, kDataKeyOis);
    frameInfo frame = TimedFrame();
    frame.oisFlag = 1;
    frame.m_padFree->srcW = 1000.0f;  // one pixel per unit
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_EQ(frame.FindGyroGridData(dataFlow, kDataKeyGyro, 0), 0);
        ASSERT_EQ(frame.FindOisGridData(dataFlow, kDataKeyOis, 0), 0);
    }
    ASSERT_EQ(frame.m_gyroGrid.size(), 9u);
    ASSERT_EQ(frame.m_oisGrid.size(), 9u);
    for (size_t i = 0; i < 9; ++i) {
        const int64_t time = static_cast<int64_t>(1000.75 + 100.25 * static_cast<double>(i));
        const double answer = static_cast<double>(time) * 1e-3;
        const bool dropped = (9 + i) % 3 == 1;  // the second pass's lookup numbers
        const GyroDataStruct& row = frame.m_gyroGrid[i];
        EXPECT_EQ(row.timeStamp, time) << i;
        EXPECT_EQ(row.x, dropped ? 0.0 : answer) << i;
        EXPECT_EQ(row.dataStatus, dropped ? 0 : 2) << i;
        const OisDataStruct& oisRow = frame.m_oisGrid[i];
        EXPECT_EQ(oisRow.timeStamp, static_cast<uint64_t>(time)) << i;
        EXPECT_EQ(oisRow.sensorId, 3u) << i;
        const std::vector<double> values =
            dropped ? std::vector<double>{0.0, 0.0, 0.0} : std::vector<double>{answer};
        EXPECT_EQ(oisRow.data, values) << i;
    }
    // Every kept record still holds the answer of its own row: 18 lookups, every third kept.
    ASSERT_EQ(gyro->kept.size(), 6u);
    ASSERT_EQ(ois->kept.size(), 6u);
    for (size_t k = 0; k < 6; ++k) {
        const size_t row = (3 * k) % 9;
        const int64_t time = static_cast<int64_t>(1000.75 + 100.25 * static_cast<double>(row));
        const auto& keptGyro = *static_cast<const GyroDataStruct*>(gyro->kept[k].get());
        EXPECT_EQ(keptGyro.timeStamp, time) << k;
        EXPECT_EQ(keptGyro.x, static_cast<double>(time) * 1e-3) << k;
        const auto& keptOis = *static_cast<const OisDataStruct*>(ois->kept[k].get());
        EXPECT_EQ(keptOis.timeStamp, static_cast<uint64_t>(time)) << k;
        EXPECT_EQ(keptOis.data, std::vector<double>{static_cast<double>(time) * 1e-3}) << k;
    }
}

TEST(FrameGridDataTest, OisRowsAreScaledToPixelsOfTheUsedBand) {
    auto processor = std::make_shared<FakeProcessor<OisDataStruct>>([](OisDataStruct& q) {
        // Two values replace the three zeros that the query starts with, so the stored row also
        // ends up with two.
        q.data = {1.0, -2.0};
        q.dataStatus = 2;
        return true;
    });
    DataFlow dataFlow;
    dataFlow.RegisterProcessor(processor, kDataKeyOis);
    frameInfo frame = TimedFrame();
    frame.m_padFree->srcW = 4000.0f;
    frame.m_padFree->zoomFactor = 0.5f;

    frame.m_oisGrid.assign(1, OisDataStruct{});
    frame.FindOisGridData(dataFlow, kDataKeyOis, 20);
    EXPECT_EQ(frame.m_oisGrid.size(), 1u) << "OIS off: the rows are left as they were";
    EXPECT_TRUE(processor->queries.empty());

    frame.oisFlag = 2;
    frame.FindOisGridData(dataFlow, kDataKeyOis, 20);
    ASSERT_EQ(frame.m_oisGrid.size(), 9u);
    const OisDataStruct& query = processor->queries.at(2);
    EXPECT_EQ(query.sensorId, 3u);
    EXPECT_EQ(query.timeStamp, static_cast<uint64_t>(1000.75 + 200.5 + 20));
    EXPECT_EQ(query.data, (std::vector<double>{0.0, 0.0, 0.0}));
    // 0.001 * 4000 / 0.5 = 8 pixels per unit.
    EXPECT_EQ(frame.m_oisGrid[2].data, (std::vector<double>{8.0, -16.0}));
}

TEST(FrameGridDataTest, ZeroZoomFactorIsReplacedByOne) {
    DataFlow dataFlow;
    frameInfo frame = TimedFrame();
    // Flag 1 fills the rows too. The divisor is handled once per call, hence one error line for
    // nine rows, and the unanswered rows stay zero after scaling.
    frame.oisFlag = 1;
    frame.m_padFree->zoomFactor = 0.0f;
    LogCapture capture;
    frame.FindOisGridData(dataFlow, kDataKeyOis, 0);
    const std::vector<std::string> errors = capture.Texts(kLogError);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Error: Divide Zero! Instead of 1");
    ASSERT_EQ(frame.m_oisGrid.size(), 9u);
    EXPECT_EQ(frame.m_oisGrid[0].data, (std::vector<double>{0.0, 0.0, 0.0}));
}

}  // namespace
