// Sample windows a frame needs: what the core computes for GetTimeInterval. Times are the
// caller's unit (microseconds in practice).
#pragma once

#include <cstdint>

struct TimeIntervalInput {
    int64_t sofFrame;  // start of frame
    int32_t rollingShutterTime;
    int32_t exposureTime;
    int32_t gyroOffset;
    int32_t oisOffset;
    int32_t expoDirect;  // sign with which half the exposure moves the first line's mid time
};

// Inclusive bounds.
struct SampleWindow {
    int64_t start;
    int64_t end;
};

// 0 gyro, 1 OIS, 2..5 copies of the gyro window.
constexpr int kSampleWindowCount = 6;

// Half-exposure-and-frame margin before the frame and after its readout.
constexpr double kSampleWindowMargin = 5000.0;
// The readout is stretched by 25/24 so that the last row's samples are covered.
constexpr double kReadoutStretch = 1.0416666666666667;
