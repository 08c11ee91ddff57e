#include "algo/PathDump.h"

#include "common/base/Switches.h"

uint8_t AlgoDumpSwitch() {
    return g_switch.dump.dumpAlgo.load() ? 1 : 0;
}

int32_t save_cur_rot(const FrameRing& /*ring*/, int32_t /*frameNum*/, int32_t /*delayNum*/,
                     int32_t /*calStep*/, int32_t /*osqpRetStatus*/, uint8_t dumpSwitch,
                     const char* /*prefix*/, bool /*isOsqpBypass*/) {
    if ((dumpSwitch & 1u) == 0) {
        return 0;
    }
    return 0;
}
