// A data manager with a gyro and an OIS processor registered, for tests that feed both.
#pragma once

#include <cstdint>
#include <memory>

#include "data/GyroDataProcess.h"
#include "data/OisDataProcess.h"
#include "data/SensorConfig.h"
#include "dataflow/DataFlow.h"
#include "platform/TestSeams.h"

// Gyro samples `sampleInterval` apart in ticks of `timeLevel`, without motion tuning (the
// judgement is off; its error line is kept out of the test output).
inline void RegisterGyroAndOis(DataFlow& dataFlow, float sampleInterval, int32_t timeLevel) {
    auto gyro = std::make_shared<GyroDataProcess>();
    auto gyroConfig = std::make_shared<GyroConfig>();
    gyroConfig->sampleInterval = sampleInterval;
    gyroConfig->timeLevel = timeLevel;
    {
        eis::platform::testing::LogCapture quiet;
        gyro->InitialParam(gyroConfig);
    }
    auto ois = std::make_shared<OisDataProcess>();
    ois->InitialParam(std::make_shared<OisConfig>());
    dataFlow.RegisterProcessor(gyro, kDataKeyGyro);
    dataFlow.RegisterProcessor(ois, kDataKeyOis);
}
