// One loaded lens distortion table and the key it is found by.
#pragma once

#include <cstdint>
#include <vector>

struct LdcStruct {
    std::vector<float> tableX;  // x offset of each table point, row by row
    std::vector<float> tableY;  // y offset of each table point
    int32_t tableW = 0;         // table columns
    int32_t tableH = 0;         // table rows
    int32_t ldcCaliWidth = 0;   // calibration image size
    int32_t ldcCaliHeight = 0;
    int32_t lensId = 0;  // MakeLensId(camKey, lensType)
};

// (camKey << 16) OR lensType, formed on 32 unsigned bits so the high bits of camKey drop out.
inline int32_t MakeLensId(int32_t camKey, int32_t lensType) {
    return static_cast<int32_t>((static_cast<uint32_t>(camKey) << 16) |
                                static_cast<uint32_t>(lensType));
}
