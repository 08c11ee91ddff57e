// Where one camera's lens distortion table comes from and how it is laid out.
#pragma once

#include <cstdint>
#include <string>

struct LdcTableEntry {
    int32_t ldcCaliWidth = 0;  // calibration image size
    int32_t ldcCaliHeight = 0;
    int32_t ldcTableHeight = 0;  // table rows and columns in the file
    int32_t ldcTableWidth = 0;
    std::string LDCPath;  // calibration file
    int32_t camKey = 0;
    int32_t lensType = 0;
};
