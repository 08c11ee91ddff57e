// Only the switch test lives here for now; the CSV writer replaces the bodies behind it.
#include "data/SensorDump.h"

#include "common/base/Switches.h"

namespace {

bool DumpOn(uint8_t dumpSwitch) {
    return (dumpSwitch & 1u) != 0;
}

}  // namespace

uint8_t DataDumpSwitch() {
    return g_switch.dump.dumpData.load() ? 1 : 0;
}

int32_t save_gyro_data(const GyroSample& /*sample*/, int32_t /*count*/, uint8_t dumpSwitch,
                       const char* /*prefix*/) {
    if (!DumpOn(dumpSwitch)) {
        return 0;
    }
    return 0;
}

int32_t save_ois_data(const OisInfo& /*sample*/, int32_t /*count*/, uint8_t dumpSwitch,
                      const char* /*prefix*/) {
    if (!DumpOn(dumpSwitch)) {
        return 0;
    }
    return 0;
}

int32_t save_sat_data(const SatDataStruct& /*sample*/, int32_t /*count*/, uint8_t dumpSwitch,
                      const char* /*prefix*/) {
    if (!DumpOn(dumpSwitch)) {
        return 0;
    }
    return 0;
}

int32_t save_fovc_data(const FovcInfo& /*sample*/, int32_t /*count*/, uint8_t dumpSwitch,
                       const char* /*prefix*/) {
    if (!DumpOn(dumpSwitch)) {
        return 0;
    }
    return 0;
}

int32_t save_feature_data(const FeatureDataInfo& /*sample*/, int32_t /*count*/, uint8_t dumpSwitch,
                          const char* /*prefix*/) {
    if (!DumpOn(dumpSwitch)) {
        return 0;
    }
    return 0;
}
