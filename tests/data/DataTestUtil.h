// Builders shared by the sensor processor tests.
#pragma once

#include <cstdint>
#include <memory>

#include "data/GyroDataStruct.h"
#include "data/GyroSample.h"
#include "data/SensorConfig.h"

namespace datatest {

constexpr int32_t kNanoseconds = 3;

inline std::shared_ptr<GyroSample> Gyro(uint64_t timeNs, double x, double y = 0.0, double z = 0.0) {
    auto sample = std::make_shared<GyroSample>();
    sample->timeStamp = timeNs;
    sample->gyroX = x;
    sample->gyroY = y;
    sample->gyroZ = z;
    sample->timeLevel = kNanoseconds;
    return sample;
}

// The tuning defaults of the motion judgement.
inline MotionStatusValues DefaultMotion() {
    MotionStatusValues m;
    m.motionValueBufMaxFactor = 0.5f;
    m.tripodThreshStdMinFactor = 0.0f;
    m.tripodThreshStdMaxFactor = 0.0018f;
    m.handlestaticThreshStdMinFactor = 0.0f;
    m.handlestaticThreshStdMaxFactor = 0.05f;
    m.trotThreshStdMinFactor = 0.01f;
    m.trotThreshStdMaxFactor = 0.5f;
    m.panningThreshStdMinFactor = 0.01f;
    m.panningThreshStdMaxFactor = 0.5f;
    m.tripodCountThreshEnterFactor = 0.4f;
    m.tripodCountThreshExitFactor = 0.05f;
    m.handlestaticCountThreshEnterFactor = 0.2f;
    m.handlestaticCountThreshExitFactor = 0.1f;
    m.trotCountThreshEnterFactor = 0.2f;
    m.trotCountThreshExitFactor = 0.1f;
    m.panningCountThreshEnterFactor = 0.2f;
    m.panningCountThreshExitFactor = 0.1f;
    return m;
}

// A motion configuration under which no state ever switches on (all ranges empty).
inline MotionStatusValues InertMotion() {
    MotionStatusValues m;
    m.motionValueBufMaxFactor = 0.01f;
    return m;
}

inline std::shared_ptr<GyroConfig> GyroCfg(float sampleInterval, int32_t timeLevel,
                                           const MotionStatusValues& motion,
                                           int32_t cameraPosition = 0) {
    auto config = std::make_shared<GyroConfig>();
    config->cameraPosition = cameraPosition;
    config->sampleInterval = sampleInterval;
    config->timeLevel = timeLevel;
    config->motion = motion;
    return config;
}

inline std::shared_ptr<GyroDataStruct> GyroQuery(int64_t timeUs) {
    auto query = std::make_shared<GyroDataStruct>();
    query->timeStamp = timeUs;
    return query;
}

}  // namespace datatest
