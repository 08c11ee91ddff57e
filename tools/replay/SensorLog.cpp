#include "tools/replay/SensorLog.h"

#include <sys/stat.h>

#include <functional>
#include <map>

#include "tools/replay/CsvReader.h"

namespace {

bool FileExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Refuses a timestamp that does not come after the previous row's.
void CheckAdvances(CsvReader& csv, int64_t previous, int64_t stamp, bool first) {
    if (!first && stamp <= previous) {
        csv.Fail("timestamp_ns " + std::to_string(stamp) + " does not advance past " +
                 std::to_string(previous));
    }
}

void CheckPositive(CsvReader& csv, const char* name, double value) {
    if (!(value > 0)) {
        csv.Fail(std::string(name) + " must be positive");
    }
}

}  // namespace

bool LoadDeviceFile(const std::string& dir, LogDevice& device, std::string& error) {
    CsvReader csv(dir + "/device.csv", "device.csv", {"key", "value"});
    using Setter = std::function<void(CsvReader&)>;
    const std::map<std::string, Setter> setters = {
        {"camera_position", [&](CsvReader& c) { device.cameraPosition = c.Int32(1); }},
        {"camera_index", [&](CsvReader& c) { device.cameraIndex = c.Int32(1); }},
        {"sensor_width", [&](CsvReader& c) { device.sensorWidth = c.Int32(1); }},
        {"sensor_height", [&](CsvReader& c) { device.sensorHeight = c.Int32(1); }},
        {"gyro_interval_ms", [&](CsvReader& c) { device.gyroIntervalMs = c.Real(1); }},
        {"ois_interval_ms", [&](CsvReader& c) { device.oisIntervalMs = c.Real(1); }},
        {"stream_type", [&](CsvReader& c) { device.streamType = c.Int32(1); }},
        {"delay_frames",
         [&](CsvReader& c) {
             device.delayFrames = c.Int32(1);
             if (device.delayFrames < 0 || device.delayFrames >= 300) {
                 c.Fail("delay_frames must lie in 0..299");  // the library's frame ring is 300
             }
         }},
    };
    while (csv.NextRow()) {
        auto setter = setters.find(csv.Text(0));
        if (setter == setters.end()) {
            csv.Fail("unknown key \"" + csv.Text(0) + "\"");
            break;
        }
        setter->second(csv);
    }
    error = csv.error();
    return csv.ok();
}

namespace {

void ReadFrameRow(CsvReader& csv, LogFrame& f) {
    f.index = csv.Int32(0);
    f.timestampNs = csv.Int(1);
    f.framePeriodUs = csv.Real(2);
    f.frameRate = csv.Int32(3);
    f.exposureUs = csv.Real(4);
    f.readoutMs = csv.Real(5);
    f.srcWidth = csv.Int32(6);
    f.srcHeight = csv.Int32(7);
    f.dstWidth = csv.Int32(8);
    f.dstHeight = csv.Int32(9);
    CheckPositive(csv, "frame_period_us", f.framePeriodUs);
    CheckPositive(csv, "frame_rate", f.frameRate);
    CheckPositive(csv, "src_width", f.srcWidth);
    CheckPositive(csv, "src_height", f.srcHeight);
    CheckPositive(csv, "dst_width", f.dstWidth);
    CheckPositive(csv, "dst_height", f.dstHeight);
    if (f.exposureUs < 0 || f.readoutMs < 0) {
        csv.Fail("exposure_us and readout_ms must not be negative");
    }
    if (f.dstWidth > f.srcWidth || f.dstHeight > f.srcHeight) {
        csv.Fail("the destination window is larger than the source image");
    }
}

bool ReadFrames(const std::string& dir, std::vector<LogFrame>& frames, std::string& error) {
    CsvReader csv(dir + "/frames.csv", "frames.csv",
                  {"index", "timestamp_ns", "frame_period_us", "frame_rate", "exposure_us",
                   "readout_ms", "src_width", "src_height", "dst_width", "dst_height"});
    while (csv.NextRow()) {
        LogFrame frame;
        ReadFrameRow(csv, frame);
        CheckAdvances(csv, frames.empty() ? 0 : frames.back().timestampNs, frame.timestampNs,
                      frames.empty());
        if (!csv.ok()) {
            break;
        }
        frames.push_back(frame);
    }
    if (csv.ok() && frames.empty()) {
        csv.Fail("no frames");
    }
    error = csv.error();
    return csv.ok();
}

bool ReadGyro(const std::string& dir, std::vector<LogGyroSample>& gyro, std::string& error) {
    CsvReader csv(dir + "/gyro.csv", "gyro.csv", {"timestamp_ns", "x", "y", "z"});
    while (csv.NextRow()) {
        LogGyroSample s{csv.Int(0), csv.Real(1), csv.Real(2), csv.Real(3)};
        CheckAdvances(csv, gyro.empty() ? 0 : gyro.back().timestampNs, s.timestampNs, gyro.empty());
        if (!csv.ok()) {
            break;
        }
        gyro.push_back(s);
    }
    if (csv.ok() && gyro.empty()) {
        csv.Fail("no gyro samples");
    }
    error = csv.error();
    return csv.ok();
}

bool ReadOis(const std::string& dir, std::vector<LogOisSample>& ois, std::string& error) {
    CsvReader csv(dir + "/ois.csv", "ois.csv", {"timestamp_ns", "raw_x", "raw_y", "x", "y"});
    while (csv.NextRow()) {
        LogOisSample s{csv.Int(0), csv.Int32(1), csv.Int32(2), csv.Real(3), csv.Real(4)};
        CheckAdvances(csv, ois.empty() ? 0 : ois.back().timestampNs, s.timestampNs, ois.empty());
        if (!csv.ok()) {
            break;
        }
        ois.push_back(s);
    }
    error = csv.error();
    return csv.ok();
}

}  // namespace

bool LoadSensorLog(const std::string& dir, SensorLog& log, std::string& error) {
    log = SensorLog{};
    if (!LoadDeviceFile(dir, log.device, error) || !ReadFrames(dir, log.frames, error) ||
        !ReadGyro(dir, log.gyro, error)) {
        return false;
    }
    return !FileExists(dir + "/ois.csv") || ReadOis(dir, log.ois, error);
}
