// A sensor-log folder in memory: the device, the frames with their timing and crop, the gyro
// and OIS samples (format: tools/synth/README.md). Loading checks every value and refuses a
// malformed log with a message naming the file and the line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Frames by which the output lags the input when device.csv does not say.
inline constexpr int32_t kDefaultDelayFrames = 20;

struct LogDevice {
    int32_t cameraPosition = 0;
    int32_t cameraIndex = 0;
    int32_t sensorWidth = 4000;
    int32_t sensorHeight = 3000;
    double gyroIntervalMs = 2.0;
    double oisIntervalMs = 1.0;
    int32_t streamType = 1;
    int32_t delayFrames = kDefaultDelayFrames;
};

struct LogFrame {
    int32_t index = 0;
    int64_t timestampNs = 0;  // start of frame: the first row's readout, frame clock
    double framePeriodUs = 0;
    int32_t frameRate = 0;
    double exposureUs = 0;
    double readoutMs = 0;  // rolling-shutter readout of the whole frame
    int32_t srcWidth = 0;  // EIS source image
    int32_t srcHeight = 0;
    int32_t dstWidth = 0;  // stabilised output window inside it
    int32_t dstHeight = 0;
};

struct LogGyroSample {
    int64_t timestampNs = 0;
    double x = 0, y = 0, z = 0;  // rad/s
};

struct LogOisSample {
    int64_t timestampNs = 0;
    int32_t rawX = 0, rawY = 0;
    double x = 0, y = 0;
};

struct SensorLog {
    LogDevice device;
    std::vector<LogFrame> frames;
    std::vector<LogGyroSample> gyro;
    std::vector<LogOisSample> ois;  // empty when the log has no ois.csv
};

// Reads device.csv, frames.csv, gyro.csv and, when present, ois.csv from `dir`. Returns false
// with `error` set ("gyro.csv:12: timestamp_ns 100 does not advance") on the first fault.
bool LoadSensorLog(const std::string& dir, SensorLog& log, std::string& error);

// Reads only device.csv of `dir` into `device` (keys it does not list keep their values).
bool LoadDeviceFile(const std::string& dir, LogDevice& device, std::string& error);
