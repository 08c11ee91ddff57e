#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/GyroSample.h"
#include "data/OisInfo.h"
#include "tests/geometry/WarpFrameFixture.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/GyroOisFlow.h"

namespace {

constexpr uint64_t kStartUs = 1000000;
constexpr uint64_t kPeriodUs = 2000;
constexpr int kSamples = 60;

// Gyro and OIS processors holding a steady stream of samples 2 ms apart.
DataFlow MakeFilledDataFlow() {
    DataFlow dataFlow;
    RegisterGyroAndOis(dataFlow, 2000.0f, 2);

    std::vector<std::shared_ptr<GyroSample>> gyroSamples;
    std::vector<std::shared_ptr<OisInfo>> oisSamples;
    for (int k = 0; k < kSamples; ++k) {
        const uint64_t t = kStartUs + kPeriodUs * static_cast<uint64_t>(k);
        auto g = std::make_shared<GyroSample>();
        g->timeStamp = t;
        g->timeLevel = 2;
        g->gyroX = 0.3;
        g->gyroY = -0.1 * k;
        gyroSamples.push_back(g);
        auto o = std::make_shared<OisInfo>();
        o->timeStamp = t;
        o->timeLevel = 2;
        o->data = {0.01 * k, -0.02 * k};
        o->translationGainX = 1.5f;
        o->translationGainY = 0.5f;
        o->oisMode = kOisModeRotation;
        oisSamples.push_back(o);
    }
    dataFlow.StageSamples(gyroSamples);
    dataFlow.StageSamples(oisSamples);
    dataFlow.DispatchSamples();
    return dataFlow;
}

// The per-row lookups of a ring record reuse their query records and row lists: after the first
// frame they allocate nothing, and every frame reads the same rows.
TEST(RowLookupAllocationTest, RepeatedRowLookupsOfARingRecordAllocateNothing) {
    const DataFlow dataFlow = MakeFilledDataFlow();
    frameInfo frame = MakeWarpFrame();
    frame.oisFlag = 1;
    frame.m_gridInfo->firstRowTime = 1010000.0;
    frame.m_gridInfo->rowTime = 3000.0f;

    ASSERT_EQ(frame.FindGyroGridData(dataFlow, kDataKeyGyro, 500), 0);
    ASSERT_EQ(frame.FindOisGridData(dataFlow, kDataKeyOis, 300), 0);
    const std::vector<GyroDataStruct> gyroRows = frame.m_gyroGrid;
    const std::vector<OisDataStruct> oisRows = frame.m_oisGrid;
    ASSERT_EQ(oisRows.size(), 9u);
    EXPECT_NE(oisRows[4].data[0], 0.0);  // rows found an answer, not the query's zeros

    const size_t before = AllocationCount();
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(frame.FindGyroGridData(dataFlow, kDataKeyGyro, 500), 0);
        ASSERT_EQ(frame.FindOisGridData(dataFlow, kDataKeyOis, 300), 0);
    }
    EXPECT_EQ(AllocationCount() - before, 0u);

    ASSERT_EQ(frame.m_gyroGrid.size(), gyroRows.size());
    for (size_t i = 0; i < gyroRows.size(); ++i) {
        EXPECT_EQ(frame.m_gyroGrid[i].timeStamp, gyroRows[i].timeStamp) << i;
        EXPECT_EQ(frame.m_gyroGrid[i].x, gyroRows[i].x) << i;
        EXPECT_EQ(frame.m_gyroGrid[i].y, gyroRows[i].y) << i;
        EXPECT_EQ(frame.m_oisGrid[i].data, oisRows[i].data) << i;
        EXPECT_EQ(frame.m_oisGrid[i].dataStatus, oisRows[i].dataStatus) << i;
    }
}

// A query record that someone else still holds is left alone: the answer comes in a new one.
TEST(RowLookupAllocationTest, SharedQueryRecordIsNotOverwritten) {
    const DataFlow dataFlow = MakeFilledDataFlow();
    const std::shared_ptr<dataProcess> gyro = dataFlow.FindProcessor(kDataKeyGyro);
    auto query = std::make_shared<GyroDataStruct>();
    query->timeStamp = static_cast<int64_t>(kStartUs + 10 * kPeriodUs + 700);
    SharedRecord result = query;
    ASSERT_EQ(gyro->GetData(0, result), 0);
    EXPECT_NE(result.get(), query.get());
    EXPECT_EQ(query->x, 0.0);
    EXPECT_GT(static_cast<const GyroDataStruct*>(result.get())->x, 0.0);
}

}  // namespace
