// Request values turned into selection keys.
#pragma once

#include <cstdint>

namespace Config {

// 3 when bit 0 of `flag` (dynamic frame rate) is set; else 1 for 30 fps, 2 for 60 fps, -1 for
// any other rate.
int32_t GetFpsType(uint8_t flag, int32_t fps);

// The resolution kind itself when it is 0..9, else -1.
int32_t GetResolutionType(int32_t value);

}  // namespace Config
