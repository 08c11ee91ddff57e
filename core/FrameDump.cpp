// Only the switch test lives here for now; the CSV writer replaces the bodies behind it.
#include "core/FrameDump.h"

namespace {

bool DumpOn(uint8_t dumpSwitch) {
    return (dumpSwitch & 1u) != 0;
}

}  // namespace

int32_t save_frame_data(const frameInfo& /*frame*/, int32_t /*counter*/, uint8_t dumpSwitch,
                        const char* /*prefix*/) {
    if (!DumpOn(dumpSwitch)) {
        return 0;
    }
    return 0;
}

int32_t save_ois_center_data(const frameInfo& /*frame*/, int32_t /*counter*/, uint8_t dumpSwitch,
                             const char* /*prefix*/) {
    if (!DumpOn(dumpSwitch)) {
        return 0;
    }
    return 0;
}

int32_t save_grid_data(const frameInfo& /*frame*/, int32_t /*counter*/, uint8_t dumpSwitch,
                       const char* /*prefix*/) {
    if (!DumpOn(dumpSwitch)) {
        return 0;
    }
    return 0;
}

int32_t saveStabMatrix(const frameInfo& /*frame*/, int32_t /*counter*/,
                       const AlgoInfo& /*algoInfo*/, uint8_t dumpSwitch, const char* /*prefix*/) {
    if (!DumpOn(dumpSwitch)) {
        return 0;
    }
    return 0;
}
