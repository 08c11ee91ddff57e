// A smoothing window with one geometry for every frame, for the objective and constraint tests.
#pragma once

#include <cstdint>
#include <vector>

#include "algo/GypArryDataTag.h"

// The defaults agree with each other: the crop is 90 percent of the input, and each pad is half
// the difference, (1920 - 1728) / 2 = 96 and (1080 - 972) / 2 = 54. A test that overrides one size
// has to set the matching pad itself, since nothing derives it.
struct WindowGeometry {
    int32_t inWidth = 1920;
    int32_t inHeight = 1080;
    int32_t cropWidth = 1728;
    int32_t cropHeight = 972;
    double focalLength = 1500.0;
    double padX = 96.0;
    double padY = 54.0;
};

// Produces a 1 by n array, the shape the window arrays use, with the frame index as the column.
// Element k of the vector lands at (0, k).
inline kolm::NdimArray<double> Row(const std::vector<double>& values) {
    kolm::NdimArray<double> row =
        kolm::NdimArray<double>::zeros(1, static_cast<int32_t>(values.size()));
    for (size_t k = 0; k < values.size(); ++k) {
        row(0, static_cast<int32_t>(k)) = values[k];
    }
    return row;
}

inline kolm::NdimArray<int32_t> IntRow(int32_t n, int32_t value) {
    kolm::NdimArray<int32_t> row = kolm::NdimArray<int32_t>::zeros(1, n);
    row.fill(value);
    return row;
}

inline kolm::NdimArray<double> ConstantRow(int32_t n, double value) {
    kolm::NdimArray<double> row = kolm::NdimArray<double>::zeros(1, n);
    row.fill(value);
    return row;
}

// All rotations and OIS shifts zero; every frame has the given geometry.
inline GypArryDataTag MakeWindow(int32_t n, const WindowGeometry& g = WindowGeometry()) {
    GypArryDataTag data;
    for (int32_t k = 0; k < 3; ++k) {
        data.midRot[k] = ConstantRow(n, 0.0);
        data.startRot[k] = ConstantRow(n, 0.0);
        data.endRot[k] = ConstantRow(n, 0.0);
    }
    for (int32_t k = 0; k < 2; ++k) {
        data.oisStart[k] = ConstantRow(n, 0.0);
        data.oisEnd[k] = ConstantRow(n, 0.0);
    }
    data.padX = ConstantRow(n, g.padX);
    data.padY = ConstantRow(n, g.padY);
    // The copies start equal to the pads, as prepareAgloV3Data also leaves them.
    data.padXCopy = ConstantRow(n, g.padX);
    data.padYCopy = ConstantRow(n, g.padY);
    data.inWidth = IntRow(n, g.inWidth);
    data.inHeight = IntRow(n, g.inHeight);
    data.cropWidth = IntRow(n, g.cropWidth);
    data.cropHeight = IntRow(n, g.cropHeight);
    data.focalLength = ConstantRow(n, g.focalLength);
    // Each record gets time stamp 0 and a 3 by 3 identity matrix, with ones at indices 0, 4 and 8.
    data.satRecords.assign(static_cast<size_t>(n),
                           SatRecord{0.0, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 0.0});
    return data;
}
