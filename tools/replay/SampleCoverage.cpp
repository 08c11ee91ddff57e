/*
 * Folds a replay's frames into counts and a list of stretches without samples, and words one
 * stretch as a warning. The open stretch is the last in the list; a frame with samples closes it
 * by clearing the flag.
 */
#include "tools/replay/SampleCoverage.h"

#include <cstdio>

void SampleCoverage::Add(int32_t frameIndex, TimeWindow window, uint32_t samples) {
    ++m_frames;
    if (samples > 0) {
        m_inStretch = false;
        return;
    }
    ++m_uncovered;
    // Sample counts 0, 0, 5, 0 leave two stretches, of 2 frames and 1 frame.
    if (!m_inStretch) {
        m_stretches.push_back(UncoveredStretch{frameIndex, frameIndex, 0, window, window});
        m_inStretch = true;
    }
    UncoveredStretch& stretch = m_stretches.back();
    stretch.lastFrame = frameIndex;
    stretch.lastWindow = window;
    ++stretch.frames;
}

std::string StretchWarning(const char* sensor, const char* file, const UncoveredStretch& stretch,
                           int64_t firstNs, int64_t lastNs) {
    char text[256];
    // Window bounds are microseconds, stamps nanoseconds: 4733000 and 4733000000 both print as
    // 4.733 s.
    std::snprintf(text, sizeof(text),
                  "frames %d to %d (%d frames) got no %s sample: their windows span %.3f s to "
                  "%.3f s, %s %.3f s to %.3f s",
                  stretch.firstFrame, stretch.lastFrame, stretch.frames, sensor,
                  static_cast<double>(stretch.firstWindow.start) * 1e-6,
                  static_cast<double>(stretch.lastWindow.end) * 1e-6, file,
                  static_cast<double>(firstNs) * 1e-9, static_cast<double>(lastNs) * 1e-9);
    return text;
}
