// OIS value at one time for one sensor: the OIS lookup answer and the per-row frame record.
#pragma once

#include <cstdint>
#include <vector>

struct OisDataStruct {
    uint32_t sensorId = 0;
    uint64_t timeStamp = 0;    // microseconds
    std::vector<double> data;  // three values (rotation form) or two (shift form)
    int32_t dataStatus = 0;    // kDataStatus* (DataStatus.h)
};
