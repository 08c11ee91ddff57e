// Builders shared by the sensor processor tests.
#pragma once

#include <cstdint>
#include <memory>

#include "config/AlgoParams.h"
#include "data/GyroDataStruct.h"
#include "data/GyroSample.h"
#include "data/SensorConfig.h"

namespace datatest {

// Time level for samples stamped in nanoseconds. It describes the samples only; a GyroConfig
// carries its own level.
constexpr int32_t kNanoseconds = 3;

// The time level is fixed, so timeNs must be in nanoseconds, unlike GyroQuery, which takes
// microseconds.
inline std::shared_ptr<GyroSample> Gyro(uint64_t timeNs, double x, double y = 0.0, double z = 0.0) {
    auto sample = std::make_shared<GyroSample>();
    sample->timeStamp = timeNs;
    sample->gyroX = x;
    sample->gyroY = y;
    sample->gyroZ = z;
    sample->timeLevel = kNanoseconds;
    return sample;
}

// The tuning defaults of the motion judgement, as the param_algo.xml record starts.
inline MotionStatusValues DefaultMotion() {
    // Reads the defaults from the parameter record instead of repeating numbers, so the tests
    // follow a changed default. The copy goes field by field: a factor added to MotionStatusValues
    // needs a line here, or it keeps that struct's own initial value.
    const Config::MotionStatusParams d;
    MotionStatusValues m;
    m.motionValueBufMaxFactor = d.motionValueBufMaxFactor.value;
    m.tripodThreshStdMinFactor = d.tripodThreshStdMinFactor.value;
    m.tripodThreshStdMaxFactor = d.tripodThreshStdMaxFactor.value;
    m.handlestaticThreshStdMinFactor = d.handlestaticThreshStdMinFactor.value;
    m.handlestaticThreshStdMaxFactor = d.handlestaticThreshStdMaxFactor.value;
    m.trotThreshStdMinFactor = d.trotThreshStdMinFactor.value;
    m.trotThreshStdMaxFactor = d.trotThreshStdMaxFactor.value;
    m.panningThreshStdMinFactor = d.panningThreshStdMinFactor.value;
    m.panningThreshStdMaxFactor = d.panningThreshStdMaxFactor.value;
    m.tripodCountThreshEnterFactor = d.tripodCountThreshEnterFactor.value;
    m.tripodCountThreshExitFactor = d.tripodCountThreshExitFactor.value;
    m.handlestaticCountThreshEnterFactor = d.handlestaticCountThreshEnterFactor.value;
    m.handlestaticCountThreshExitFactor = d.handlestaticCountThreshExitFactor.value;
    m.trotCountThreshEnterFactor = d.trotCountThreshEnterFactor.value;
    m.trotCountThreshExitFactor = d.trotCountThreshExitFactor.value;
    m.panningCountThreshEnterFactor = d.panningCountThreshEnterFactor.value;
    m.panningCountThreshExitFactor = d.panningCountThreshExitFactor.value;
    return m;
}

// A motion configuration under which no state ever switches on (all ranges empty).
inline MotionStatusValues InertMotion() {
    MotionStatusValues m;
    // The one factor set here; the others keep the initial values of MotionStatusValues.
    m.motionValueBufMaxFactor = 0.01f;
    return m;
}

// Interval and time level have to be chosen together: the data manager tests pair 1.0 with level 1
// for samples 1 ms apart, and 2083333 with level 3 for 480 Hz.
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

// A sample stamped 1,000,000,000 ns is looked up as 1,000,000 here. Each call returns a new
// record, so results of earlier lookups stay intact.
inline std::shared_ptr<GyroDataStruct> GyroQuery(int64_t timeUs) {
    auto query = std::make_shared<GyroDataStruct>();
    query->timeStamp = timeUs;
    return query;
}

}  // namespace datatest
