/*
 * Reads a log folder's CSV files into memory and rejects values that the replay could not use. The
 * device file is a key/value table dispatched through a map of setters; the frame, gyro and OIS
 * files share one row loop that enforces rising time stamps. Errors are collected in the CsvReader
 * and copied out when a file is done. LoadSensorLog chains the readers and stops at the first file
 * that fails.
 */
#include "tools/replay/SensorLog.h"

#include <sys/stat.h>

#include <functional>
#include <map>

#include "tools/replay/CsvReader.h"

namespace {

bool FileExists(const std::string& path) {
    struct stat info {};
    // A directory of that name does not count, nor does a path that stat cannot reach.
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void CheckPositive(CsvReader& csv, const char* name, double value) {
    // Written as a negated comparison so that NaN is refused too: NaN > 0 is false, whereas a test
    // for value <= 0 would let it through.
    if (!(value > 0)) {
        csv.Fail(std::string(name) + " must be positive");
    }
}

}  // namespace

bool LoadDeviceFile(const std::string& dir, LogDevice& device, std::string& error) {
    CsvReader csv(dir + "/device.csv", "device.csv", {"key", "value"});
    using Setter = std::function<void(CsvReader&)>;
    // Each setter parses column 1 of the current row into its own field. A new device key needs
    // only an entry here, and fields whose key is absent are left as the caller set them.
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
             // The delay must stay below the ring size: 299 is accepted and 300 is refused.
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
    // Zero is allowed for both, unlike the period, rate and sizes above.
    if (f.exposureUs < 0 || f.readoutMs < 0) {
        csv.Fail("exposure_us and readout_ms must not be negative");
    }
    // Equal sizes pass. This keeps the centred crop offsets computed in BuildWarpRequest from
    // going negative.
    if (f.dstWidth > f.srcWidth || f.dstHeight > f.srcHeight) {
        csv.Fail("the destination window is larger than the source image");
    }
}

// Reads every row of `csv` with `parse` into `rows`, each stamped later than the one before;
// `emptyMessage` (when given) refuses a file without rows.
template <typename Row, typename Parse>
bool ReadStampedRows(CsvReader& csv, Parse parse, const char* emptyMessage, std::vector<Row>& rows,
                     std::string& error) {
    while (csv.NextRow()) {
        Row row = parse(csv);
        // Equal stamps are refused as well as falling ones: 100 after 100 fails. InWindow's binary
        // searches depend on this order.
        if (!rows.empty() && row.timestampNs <= rows.back().timestampNs) {
            csv.Fail("timestamp_ns " + std::to_string(row.timestampNs) + " does not advance past " +
                     std::to_string(rows.back().timestampNs));
        }
        // Checked before the push, so a row that failed parsing or the stamp test never reaches
        // the result; the rows before it remain in the vector.
        if (!csv.ok()) {
            break;
        }
        rows.push_back(row);
    }
    if (csv.ok() && rows.empty() && emptyMessage != nullptr) {
        csv.Fail(emptyMessage);
    }
    error = csv.error();
    return csv.ok();
}

bool ReadFrames(const std::string& dir, std::vector<LogFrame>& frames, std::string& error) {
    CsvReader csv(dir + "/frames.csv", "frames.csv",
                  {"index", "timestamp_ns", "frame_period_us", "frame_rate", "exposure_us",
                   "readout_ms", "src_width", "src_height", "dst_width", "dst_height"});
    auto parse = [](CsvReader& c) {
        LogFrame frame;
        ReadFrameRow(c, frame);
        return frame;
    };
    return ReadStampedRows(csv, parse, "no frames", frames, error);
}

bool ReadGyro(const std::string& dir, std::vector<LogGyroSample>& gyro, std::string& error) {
    CsvReader csv(dir + "/gyro.csv", "gyro.csv", {"timestamp_ns", "x", "y", "z"});
    auto parse = [](CsvReader& c) {
        return LogGyroSample{c.Int(0), c.Real(1), c.Real(2), c.Real(3)};
    };
    return ReadStampedRows(csv, parse, "no gyro samples", gyro, error);
}

bool ReadOis(const std::string& dir, std::vector<LogOisSample>& ois, std::string& error) {
    CsvReader csv(dir + "/ois.csv", "ois.csv", {"timestamp_ns", "raw_x", "raw_y", "x", "y"});
    auto parse = [](CsvReader& c) {
        return LogOisSample{c.Int(0), c.Int32(1), c.Int32(2), c.Real(3), c.Real(4)};
    };
    // Passing no message makes an ois.csv with a header but no rows acceptable, whereas empty
    // frame or gyro files are refused.
    return ReadStampedRows(csv, parse, nullptr, ois, error);
}

}  // namespace

bool LoadSensorLog(const std::string& dir, SensorLog& log, std::string& error) {
    // Starting from a fresh log restores the device defaults and drops samples from an earlier
    // load. After a failure the log may be partly filled, so callers must go by the return value.
    log = SensorLog{};
    if (!LoadDeviceFile(dir, log.device, error) || !ReadFrames(dir, log.frames, error) ||
        !ReadGyro(dir, log.gyro, error)) {
        return false;
    }
    // A missing OIS file counts as success and leaves the samples empty; one that is present must
    // parse, or the whole load fails.
    return !FileExists(dir + "/ois.csv") || ReadOis(dir, log.ois, error);
}
