// Per-sensor configuration records the core stages for its processors at start.
// Every record leads with the stream's dump prefix.
#pragma once

#include <cstdint>
#include <vector>

#include "data/DumpPrefix.h"
#include "data/LdcTableEntry.h"

// Durations in seconds and deviation ranges of the gyro motion judgement, in tuning order.
struct MotionStatusValues {
    float motionValueBufMaxFactor = 0.0f;
    float tripodThreshStdMinFactor = 0.0f;
    float tripodThreshStdMaxFactor = 0.0f;
    float handlestaticThreshStdMinFactor = 0.0f;
    float handlestaticThreshStdMaxFactor = 0.0f;
    float trotThreshStdMinFactor = 0.0f;
    float trotThreshStdMaxFactor = 0.0f;
    float tripodCountThreshEnterFactor = 0.0f;
    float tripodCountThreshExitFactor = 0.0f;
    float handlestaticCountThreshEnterFactor = 0.0f;
    float handlestaticCountThreshExitFactor = 0.0f;
    float trotCountThreshEnterFactor = 0.0f;
    float trotCountThreshExitFactor = 0.0f;
    float panningThreshStdMinFactor = 0.0f;
    float panningThreshStdMaxFactor = 0.0f;
    float panningCountThreshEnterFactor = 0.0f;
    float panningCountThreshExitFactor = 0.0f;
};

struct GyroConfig {
    DumpPrefix m_dumpPrefix;
    int32_t cameraPosition = 0;  // 1: the sensor's y and z axes are mirrored for this camera
    int32_t gyroType = 0;
    float sampleInterval = 0.0f;  // in 1000^-timeLevel seconds
    int32_t timeLevel = 0;
    double gyroTimeGapMaxFactor = 0.0;
    double gyroTimeGapMinFactor = 0.0;
    MotionStatusValues motion;
    int32_t processorOwned[4] = {0, 0, 0, 0};  // left zero; the gyro processor sets its own
};

struct LaserConfig {
    DumpPrefix m_dumpPrefix;
    int32_t laserType = 0;
    float delayTime = 0.0f;
};

struct AccConfig {
    DumpPrefix m_dumpPrefix;
    int32_t accType = 0;
    float offsetTime = 0.0f;
    float sampleInterval = 0.0f;
};

struct OisConfig {
    DumpPrefix m_dumpPrefix;
    int32_t cameraPosition = 0;
    int32_t actuatorType = 0;
    float sampleInterval = 0.0f;
    int32_t setupValue = 0;  // the OIS sensor entry's value at offset 28
    int32_t oisFlag = 0;
    int32_t driveric = 0;
    double oisTimeGapMaxFactor = 0.0;
    double oisTimeGapMinFactor = 0.0;
};

struct SatConfig {
    DumpPrefix m_dumpPrefix;
};

struct FovcConfig {
    DumpPrefix m_dumpPrefix;
};

struct LdcConfig {
    DumpPrefix m_dumpPrefix;
    std::vector<LdcTableEntry> tables;  // one per camera
};

struct FeatureConfig {
    DumpPrefix m_dumpPrefix;
};
