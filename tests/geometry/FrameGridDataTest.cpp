#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dataflow/DataFlow.h"
#include "platform/AndroidLog.h"
#include "platform/TestSeams.h"
#include "tests/geometry/FakeProcessor.h"
#include "tests/geometry/WarpFrameFixture.h"

namespace {

using eis::platform::kLogError;
using eis::platform::testing::LogCapture;

frameInfo TimedFrame() {
    frameInfo frame = MakeWarpFrame();
    frame.m_gridInfo->firstRowTime = 1000.75;
    frame.m_gridInfo->rowTime = 100.25f;
    frame.m_frameStruct.sensorId = 3;
    return frame;
}

TEST(FrameGridDataTest, OneGyroLookupPerRowAtTheRowTime) {
    auto processor = std::make_shared<FakeProcessor<GyroDataStruct>>([](GyroDataStruct& q) {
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
    frame.FindGyroGridData(dataFlow, kDataKeyGyro, 0);
    ASSERT_EQ(frame.m_gyroGrid.size(), 9u);
    EXPECT_EQ(frame.m_gyroGrid[1].timeStamp, 1101);
    EXPECT_EQ(frame.m_gyroGrid[1].x, 0.0);
    EXPECT_EQ(frame.m_gyroGrid[1].dataStatus, 0);
}

TEST(FrameGridDataTest, OisRowsAreScaledToPixelsOfTheUsedBand) {
    auto processor = std::make_shared<FakeProcessor<OisDataStruct>>([](OisDataStruct& q) {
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
