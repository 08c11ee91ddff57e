// A sensor-log folder written by a test into a fresh temporary directory, removed afterwards.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

class LogFolder {
  public:
    LogFolder() {
        char pattern[] = "/tmp/eis_log_XXXXXX";
        char* made = mkdtemp(pattern);
        m_dir = made != nullptr ? made : "";
    }
    ~LogFolder() {
        if (!m_dir.empty()) {
            std::system(("rm -rf " + m_dir).c_str());
        }
    }
    LogFolder(const LogFolder&) = delete;
    LogFolder& operator=(const LogFolder&) = delete;

    const std::string& dir() const { return m_dir; }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(m_dir + "/" + name) << text;
    }

    // A still-shaky handheld clip: `frames` frames at 30 fps and a 500 Hz gyro turning at a
    // few degrees per second back and forth, stamped from 1 s on (nanoseconds). The gyro may be
    // stamped on a clock `gyroShiftNs` ahead, and cut after `gyroSamples` samples.
    void WriteClip(int frames, int64_t gyroShiftNs = 0, int gyroSamples = -1) const {
        Write("device.csv", "key,value\ncamera_position,0\ncamera_index,0\ndelay_frames,4\n");
        std::string text =
            "index,timestamp_ns,frame_period_us,frame_rate,exposure_us,readout_ms,src_width,"
            "src_height,dst_width,dst_height\n";
        for (int i = 0; i < frames; ++i) {
            text += std::to_string(i) + "," + std::to_string(1200000000LL + i * 33333333LL) +
                    ",33333.333,30,10000,20,1280,720,1152,648\n";
        }
        Write("frames.csv", text);
        text = "timestamp_ns,x,y,z\n";
        const int samples = gyroSamples >= 0 ? gyroSamples : 500 * (frames / 30 + 2);
        for (int k = 0; k < samples; ++k) {
            double t = k * 0.002;
            text += std::to_string(1000000000LL + gyroShiftNs + k * 2000000LL) + "," +
                    std::to_string(0.05 * std::sin(2 * M_PI * 5 * t)) + "," +
                    std::to_string(0.04 * std::cos(2 * M_PI * 3 * t)) + ",0.01\n";
        }
        Write("gyro.csv", text);
    }

  private:
    std::string m_dir;
};
