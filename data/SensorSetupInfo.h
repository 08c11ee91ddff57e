// Sensor settings StartAlgo hands to the core; the core keeps a copy and stages each record.
#pragma once

#include <memory>

#include "data/SensorConfig.h"

struct SensorSetupInfo {
    std::shared_ptr<void> leadingRef;  // carried, never read
    GyroConfig gyroConfig;
    LaserConfig laserConfig;
    AccConfig accConfig;
    OisConfig oisConfig;
    SatConfig satConfig;
    FovcConfig fovcConfig;
    LdcConfig ldcConfig;
    FeatureConfig featureConfig;

    // Points every record's m_dumpPrefix at `prefix`.
    void ShareDumpPrefix(const DumpPrefix& prefix) {
        gyroConfig.m_dumpPrefix = prefix;
        laserConfig.m_dumpPrefix = prefix;
        accConfig.m_dumpPrefix = prefix;
        oisConfig.m_dumpPrefix = prefix;
        satConfig.m_dumpPrefix = prefix;
        fovcConfig.m_dumpPrefix = prefix;
        ldcConfig.m_dumpPrefix = prefix;
        featureConfig.m_dumpPrefix = prefix;
    }
};
