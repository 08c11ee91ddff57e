// A handheld recording for the algorithm tests: a gyro trace of hand tremor (a few tenths of a
// degree at 2 to 15 Hz) plus a slow pan, fed through the real gyro processor, and ring frames
// assembled from it as the core assembles them.
#pragma once

#include <cstdint>
#include <memory>

#include "dataflow/DataFlow.h"
#include "geometry/frame/FrameRing.h"

class GyroDataProcess;

class HandheldScene {
  public:
    static constexpr int64_t kFramePeriodUs = 33333;  // 30 frames per second
    static constexpr int64_t kGyroPeriodUs = 2000;    // 500 samples per second
    static constexpr float kSrcW = 1920.0f;
    static constexpr float kSrcH = 1080.0f;
    static constexpr float kDstW = 1840.0f;  // margins of 40 and 20 pixels
    static constexpr float kDstH = 1040.0f;
    static constexpr float kFocalPx = 3000.0f;
    static constexpr double kPanRate = 0.04;  // rad/s about the gyro's y axis

    HandheldScene();
    ~HandheldScene();

    // Gyro angles (rad) of the trace at time t (s from the start), and their rates.
    static void Angles(double t, double out[3]);
    static void Rates(double t, double out[3]);

    // Pushes the samples up to frame k's readout and assembles ring entry k.
    void AssembleFrame(FrameRing& ring, int32_t k);

  private:
    void PushSamplesUntil(int64_t timeUs);

    DataFlow m_dataFlow;
    std::shared_ptr<GyroDataProcess> m_gyro;
    int64_t m_nextSampleUs;
};
