// The arrays of one smoothing window: index k holds window slot n-1-k, so index 0 is the oldest
// frame and index n-1 the newest.
#pragma once

#include <cstdint>
#include <vector>

#include "algo/NdimArray.h"

enum SmoothAxis : int32_t { kAxisX = 0, kAxisY = 1, kAxisZ = 2 };

// Spatial alignment of one window frame: eleven 8-byte values.
struct SatRecord {
    double timeStamp;  // microseconds
    double matrix[9];  // 3 x 3, row-major, acting on homogeneous pixel coordinates
    double unused;     // never written
};

static_assert(sizeof(SatRecord) == 11 * 8, "eleven 8-byte values");

// Every array is a 1 x n row. Rotations are in smoothing axes (X = -y, Y = -x, Z = -z of the
// gyro angles), radians; shifts and margins in pixels.
struct GypArryDataTag {
    kolm::NdimArray<double> midRot[3];    // middle image row: the raw path
    kolm::NdimArray<double> startRot[3];  // first row of the crop region
    kolm::NdimArray<double> endRot[3];    // last row of the crop region
    kolm::NdimArray<double> oisStart[2];  // OIS shift (X, Y) at the first crop row
    kolm::NdimArray<double> oisEnd[2];    // OIS shift (X, Y) at the last crop row
    kolm::NdimArray<double> padX;
    kolm::NdimArray<double> padY;
    kolm::NdimArray<double> padXCopy;
    kolm::NdimArray<double> padYCopy;
    kolm::NdimArray<int32_t> inWidth;
    kolm::NdimArray<int32_t> inHeight;
    kolm::NdimArray<int32_t> cropWidth;
    kolm::NdimArray<int32_t> cropHeight;
    kolm::NdimArray<double> focalLength;  // pixels
    std::vector<SatRecord> satRecords;
};
