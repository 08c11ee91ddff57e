// The path-smoothing entries of a param_pq.xml, read with the library's own reader: each
// PathSmooth3D and PathSmooth5D element with its keys, its line and its weights.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "algo/AxisWeights.h"

namespace Response {

struct PathEntry {
    std::string section;  // "PathSmooth3D" or "PathSmooth5D"
    int line = 0;
    int32_t cameraIndex = -1;
    int32_t algoType = -1;
    int32_t stabMode = -1;
    int32_t axisCount = 0;  // 3 for the gyro path (X, Y, Z), 2 for the feature path (X, Y)
    AxisWeights axes[3] = {};
    bool complete = true;  // every key and item was read (else the library stops the section)
};

// Empty with `error` set when the file cannot be read.
std::vector<PathEntry> ReadPathEntries(const std::string& pqPath, std::string& error);

}  // namespace Response
