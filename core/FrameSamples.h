// One frame's sensor samples as the request converts them, in the order the data manager takes
// them: gyro, OIS, feature, SAT, FOVC. The core wraps each sample in its own shared record.
#pragma once

#include <vector>

#include "data/FeatureDataInfo.h"
#include "data/FovcInfo.h"
#include "data/GyroSample.h"
#include "data/OisInfo.h"
#include "data/SatDataStruct.h"

struct FrameSamples {
    std::vector<GyroSample> gyro;
    std::vector<OisInfo> ois;
    std::vector<FeatureDataInfo> feature;
    std::vector<SatDataStruct> sat;
    std::vector<FovcInfo> fovc;  // at most one per frame
};
