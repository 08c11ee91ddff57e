#include <gtest/gtest.h>

#include <memory>

#include "data/GyroDataProcess.h"
#include "data/GyroSample.h"
#include "data/SensorConfig.h"
#include "dataflow/DataFlow.h"
#include "platform/TestSeams.h"
#include "tests/geometry/WarpFrameFixture.h"

namespace {

// Row samples through the real gyro processor: a constant rate integrates to an angle linear in
// time, so every row's angle follows from its row time alone.
TEST(FrameGridIntegrationTest, GyroRowsFollowTheIntegratedRateAtTheRowTimes) {
    auto gyro = std::make_shared<GyroDataProcess>();
    auto config = std::make_shared<GyroConfig>();
    config->sampleInterval = 2000.0f;  // microseconds
    config->timeLevel = 2;
    {
        // Without motion tuning the processor reports the judgement off; not what is tested here.
        eis::platform::testing::LogCapture quiet;
        gyro->InitialParam(config);
    }
    DataFlow dataFlow;
    dataFlow.RegisterProcessor(gyro, kDataKeyGyro);

    const double rate = 0.5;  // rad/s about x
    std::vector<std::shared_ptr<GyroSample>> samples;
    for (int k = 0; k <= 50; ++k) {
        auto sample = std::make_shared<GyroSample>();
        sample->timeStamp = 1000000 + 2000 * static_cast<uint64_t>(k);
        sample->gyroX = rate;
        sample->timeLevel = 2;
        samples.push_back(sample);
    }
    dataFlow.StageSamples(samples);
    dataFlow.DispatchSamples();

    frameInfo frame = MakeWarpFrame();
    frame.m_gridInfo->firstRowTime = 1010000.0;
    frame.m_gridInfo->rowTime = 3000.0f;
    ASSERT_EQ(frame.FindGyroGridData(dataFlow, kDataKeyGyro, 500), 0);
    ASSERT_EQ(frame.m_gyroGrid.size(), 9u);
    for (size_t i = 0; i < 9; ++i) {
        const int64_t t = 1010500 + 3000 * static_cast<int64_t>(i);
        EXPECT_EQ(frame.m_gyroGrid[i].timeStamp, t);
        EXPECT_NEAR(frame.m_gyroGrid[i].x, rate * static_cast<double>(t - 1000000) * 1e-6, 1e-7)
            << i;
        EXPECT_EQ(frame.m_gyroGrid[i].y, 0.0);
    }
}

}  // namespace
