// Timing and identity of one frame, filled by the request and copied into the frame record.
#pragma once

#include <cstdint>

struct FrameStruct {
    int32_t frameId;         // frame number from the caller
    int32_t sensorId;        // camera sensor of the frame
    int32_t gridHnum;        // warp-grid rows
    int32_t gridWnum;        // warp-grid columns
    float focalLength;       // pixels; rescaled to the EIS source image when the frame is accepted
    uint32_t camKey;         // (cameraPosition << 16) | cameraIndex
    int32_t lensType;        // with camKey, the key of the lens distortion table
    int32_t faceSwitch;      // 1 enables the face rolling-shutter factor
    int32_t gridCalMode;     // from the algorithm tuning
    int64_t frameTime;       // start of frame, microseconds
    int64_t frameTimeNs;     // frame time as delivered, nanoseconds
    int32_t rollingShutter;  // readout of the full sensor frame, microseconds; rescaled on accept
    int32_t exposure_us;     // exposure, microseconds
    int32_t gyroOffset;      // added to gyro row times, microseconds
    int32_t oisOffset;       // added to OIS row times, microseconds
    int32_t expoDirect;      // sign with which half the exposure moves the row times
    int32_t expoThresh;      // OIS serve-on threshold of the frame; carried, not read here
};
