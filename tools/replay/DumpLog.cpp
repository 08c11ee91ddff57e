/*
 * Builds a SensorLog from a folder holding one frame dump and one gyro dump, recognised by their
 * file name endings. LoadDumpLog reads the frames first, which also fills in the camera facts,
 * then the gyro samples, then derives a common frame period, and lets an optional device.csv have
 * the last word on the device. Both readers demand strictly increasing times and hand back the
 * CsvReader's message on the first bad row.
 */
#include "tools/replay/DumpLog.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/replay/CsvReader.h"

namespace {

const char kFrameSuffix[] = "_video_eisv3_frame.csv";
const char kGyroSuffix[] = "_video_eisv3_gyro.csv";

bool EndsWith(const std::string& text, const std::string& end) {
    // The size test must come first: with a shorter text the subtraction would wrap around and
    // compare would throw.
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The one file in `dir` whose name ends with `suffix`, or "" when there is none or several.
std::string OnlyFileEndingWith(const std::string& dir, const std::string& suffix) {
    std::vector<std::string> found;
    // A directory that cannot be opened leaves the list empty and so also gives "".
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* entry = readdir(d)) {
            if (EndsWith(entry->d_name, suffix)) {
                found.push_back(entry->d_name);
            }
        }
        closedir(d);
    }
    return found.size() == 1 ? found[0] : "";
}

// The frames, and from the first row the camera and sensor facts the dump carries.
bool ReadFrameDump(const std::string& dir, const std::string& name, double readoutMs,
                   SensorLog& log, std::string& error) {
    std::vector<LogFrame>& frames = log.frames;
    CsvReader csv(dir + "/" + name, name,
                  {"frame", "frametime_us", "exposure_us", "zoomratio", "sensorId", "ipefullWidth",
                   "ipefullHeight", "ipeoutWidth", "ipeoutHeight", "eissrcWidth", "eissrcHeight",
                   "eisdstWidth", "eisdstHeight", "sensorfullWidth", "sensorfullHeight",
                   "sensoroutWidth", "sensoroutHeight"});
    while (csv.NextRow()) {
        LogFrame f;
        f.index = csv.Int32(0);
        // Microseconds to nanoseconds: 33333 becomes 33333000.
        f.timestampNs = csv.Int(1) * 1000;
        f.exposureUs = csv.Int32(2);
        f.readoutMs = readoutMs;
        // Sizes are read as reals and truncated, so "1920.0" is accepted where Int would refuse
        // it.
        f.srcWidth = static_cast<int32_t>(csv.Real(9));
        f.srcHeight = static_cast<int32_t>(csv.Real(10));
        f.dstWidth = static_cast<int32_t>(csv.Real(11));
        f.dstHeight = static_cast<int32_t>(csv.Real(12));
        if (frames.empty()) {
            log.device.cameraIndex = csv.Int32(4);
            log.device.sensorWidth = static_cast<int32_t>(csv.Real(13));
            log.device.sensorHeight = static_cast<int32_t>(csv.Real(14));
        }
        if (!frames.empty() && f.timestampNs <= frames.back().timestampNs) {
            csv.Fail("frametime_us does not advance");
        }
        if (csv.ok() && (f.dstWidth <= 0 || f.dstHeight <= 0 || f.dstWidth > f.srcWidth ||
                         f.dstHeight > f.srcHeight)) {
            csv.Fail("the EIS crop sizes do not describe a window inside the source");
        }
        // One test covers the field conversions and both checks above, so a row with a substituted
        // 0 never enters the list.
        if (!csv.ok()) {
            break;
        }
        frames.push_back(f);
    }
    // SetFramePeriod needs at least one gap between frames to take a median from.
    if (csv.ok() && frames.size() < 2) {
        csv.Fail("fewer than two frames: no frame period");
    }
    error = csv.error();
    return csv.ok();
}

// Every frame gets the median spacing of the frame times as its period and rate.
void SetFramePeriod(std::vector<LogFrame>& frames) {
    std::vector<double> gaps;
    for (size_t i = 1; i < frames.size(); ++i) {
        gaps.push_back((frames[i].timestampNs - frames[i - 1].timestampNs) / 1000.0);
    }
    // The median keeps a dropped frame from shifting the period: gaps of 33333, 66666 and 33333
    // microseconds give 33333, hence a rate of 30. With an even number of gaps the upper of the
    // middle two is taken.
    std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
    const double period = gaps[gaps.size() / 2];
    for (LogFrame& f : frames) {
        f.framePeriodUs = period;
        f.frameRate = static_cast<int32_t>(std::lround(1e6 / period));
    }
}

bool ReadGyroDump(const std::string& dir, const std::string& name, std::vector<LogGyroSample>& gyro,
                  std::string& error) {
    CsvReader csv(dir + "/" + name, name, {"frametime", "gyro_x", "gyro_y", "gyro_z"});
    while (csv.NextRow()) {
        // The time is stored unscaled as nanoseconds, unlike the frame dump's microseconds.
        LogGyroSample s{csv.Int(0), csv.Real(1), csv.Real(2), csv.Real(3)};
        if (!gyro.empty() && s.timestampNs <= gyro.back().timestampNs) {
            csv.Fail("frametime does not advance");
            break;
        }
        gyro.push_back(s);
    }
    error = csv.error();
    return csv.ok();
}

bool HasFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

}  // namespace

// A frames.csv takes precedence, so a folder holding both kinds is not treated as a dump. Two
// files with the same ending also give false, as the choice would be ambiguous.
bool IsDumpFolder(const std::string& dir) {
    return !HasFile(dir + "/frames.csv") && !OnlyFileEndingWith(dir, kFrameSuffix).empty() &&
           !OnlyFileEndingWith(dir, kGyroSuffix).empty();
}

bool LoadDumpLog(const std::string& dir, double readoutMs, SensorLog& log, std::string& error) {
    log = SensorLog{};
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(readoutMs > 0)) {
        error = dir + ": the dumps carry no readout time; give it with --readout-ms";
        return false;
    }
    // The gyro dump is read only if the frames loaded, because ReadGyroDump overwrites error and
    // would lose the frame message. On failure log may be left partly filled.
    if (!ReadFrameDump(dir, OnlyFileEndingWith(dir, kFrameSuffix), readoutMs, log, error) ||
        !ReadGyroDump(dir, OnlyFileEndingWith(dir, kGyroSuffix), log.gyro, error)) {
        return false;
    }
    SetFramePeriod(log.frames);
    // What the dumps do not say (camera position, stream type, delay) may come from device.csv.
    return !HasFile(dir + "/device.csv") || LoadDeviceFile(dir, log.device, error);
}
