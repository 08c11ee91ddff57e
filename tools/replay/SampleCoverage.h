// Which frames of a replay got no sample of a sensor in the window GetTimeInterval gave them: a
// log whose gyro runs on another clock, or stops early, still replays without a failed call, and
// the library then stabilises those frames with nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "eis_novar.h"

// A run of consecutive frames without samples.
struct UncoveredStretch {
    int32_t firstFrame = 0;
    int32_t lastFrame = 0;
    int frames = 0;
    TimeWindow firstWindow{};  // microseconds
    TimeWindow lastWindow{};
};

class SampleCoverage {
  public:
    // Frames in call order; `samples` is what the frame's window held.
    void Add(int32_t frameIndex, TimeWindow window, uint32_t samples);

    int Frames() const { return m_frames; }
    int Uncovered() const { return m_uncovered; }
    const std::vector<UncoveredStretch>& Stretches() const { return m_stretches; }

  private:
    int m_frames = 0;
    int m_uncovered = 0;
    bool m_inStretch = false;
    std::vector<UncoveredStretch> m_stretches;
};

// "frames 106 to 239 (134 frames) got no gyro sample: their windows span 4.733 s to 9.200 s,
// gyro.csv 1.000 s to 4.700 s". `firstNs`, `lastNs` are the log's first and last sample stamps.
std::string StretchWarning(const char* sensor, const char* file, const UncoveredStretch& stretch,
                           int64_t firstNs, int64_t lastNs);
