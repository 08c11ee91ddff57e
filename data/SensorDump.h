// CSV dumps of the raw sensor samples, one routine per dump kind. Each takes the sample, the
// processor's sample count (the header goes with count 0), the dump switch byte (only bit 0
// counts) and the stream's dump prefix; it returns 0, or 1 when its file cannot be opened.
#pragma once

#include <cstdint>

#include "common/base/Switches.h"

#include "data/FeatureDataInfo.h"
#include "data/FovcInfo.h"
#include "data/GyroSample.h"
#include "data/OisInfo.h"
#include "data/SatDataStruct.h"

int32_t save_gyro_data(const GyroSample& sample, int32_t count, uint8_t dumpSwitch,
                       const char* prefix);
int32_t save_ois_data(const OisInfo& sample, int32_t count, uint8_t dumpSwitch, const char* prefix);
int32_t save_sat_data(const SatDataStruct& sample, int32_t count, uint8_t dumpSwitch,
                      const char* prefix);
int32_t save_fovc_data(const FovcInfo& sample, int32_t count, uint8_t dumpSwitch,
                       const char* prefix);
// One line per point pair after the header "frametime,pre_x,pre_y,cur_x,cur_y".
int32_t save_feature_data(const FeatureDataInfo& sample, int32_t count, uint8_t dumpSwitch,
                          const char* prefix);

// The current data-dump switch as the byte the routines take. Read for every sample: inline.
inline uint8_t DataDumpSwitch() {
    return g_switch.dump.dumpData.load() ? 1 : 0;
}
