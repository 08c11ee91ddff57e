// CSV dumps of the frame records the core writes: frame timing and crop, the OIS centre value,
// the output warp grid and the stabilisation matrix. Each takes the frame, a counter (the header
// goes with counter 0), the dump switch byte (only bit 0 counts) and the dump prefix; it returns
// 0, or 1 when its file cannot be opened.
#pragma once

#include <cstdint>

#include "algo/AlgoInfo.h"
#include "geometry/frame/FrameInfo.h"

int32_t save_frame_data(const frameInfo& frame, int32_t counter, uint8_t dumpSwitch,
                        const char* prefix);
int32_t save_ois_center_data(const frameInfo& frame, int32_t counter, uint8_t dumpSwitch,
                             const char* prefix);
int32_t save_grid_data(const frameInfo& frame, int32_t counter, uint8_t dumpSwitch,
                       const char* prefix);
int32_t saveStabMatrix(const frameInfo& frame, int32_t counter, const AlgoInfo& algoInfo,
                       uint8_t dumpSwitch, const char* prefix);
