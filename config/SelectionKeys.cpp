/*
 * Maps request values to small keys, with -1 doubling as the trees' any-value key.
 */
#include "config/SelectionKeys.h"

namespace Config {

int32_t GetFpsType(uint8_t flag, int32_t fps) {
    // Tested first: flag 1 at 60 fps gives 3.
    if ((flag & 1u) != 0) {
        return 3;
    }
    if (fps == 30) {
        return 1;
    }
    return fps == 60 ? 2 : -1;
}

int32_t GetResolutionType(int32_t value) {
    return value >= 0 && value <= 9 ? value : -1;
}

}  // namespace Config
