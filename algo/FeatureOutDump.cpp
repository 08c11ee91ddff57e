#include "algo/FeatureOutDump.h"

int32_t save_feature_out(const FrameRing& /*ring*/, int32_t /*frameNum*/, int32_t /*delayNum*/,
                         int32_t /*calStep*/, uint8_t dumpSwitch, const char* /*prefix*/,
                         int32_t /*osqpStateX*/, int32_t /*osqpStateY*/) {
    if ((dumpSwitch & 1u) == 0) {
        return 0;
    }
    return 0;
}
