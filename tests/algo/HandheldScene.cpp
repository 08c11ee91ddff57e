/*
 * Synthesises a handheld gyro recording from closed formulas and turns it into ring frames. Angles
 * gives the true path and Rates its derivative, both from the same tremor table and pan, so a test
 * can compare against the exact motion. AssembleFrame first pushes the rates through the data flow
 * to the gyro processor and then builds the ring entry, continuing from m_nextSampleUs, so frames
 * should come in rising order.
 */
#include "tests/algo/HandheldScene.h"

#include <cmath>
#include <vector>

#include "data/GyroDataProcess.h"
#include "data/SensorConfig.h"
#include "platform/TestSeams.h"
#include "tests/algo/StreamFrames.h"

namespace {

constexpr int64_t kStartUs = 1'000'000;
constexpr double kDeg = M_PI / 180.0;

struct Tone {
    double amplitude;  // rad
    double hz;
    double phase;
};

// Per gyro axis: three tremor components between 2 and 15 Hz.
constexpr Tone kTremor[3][3] = {
    {{0.30 * kDeg, 2.3, 0.0}, {0.12 * kDeg, 6.1, 1.0}, {0.05 * kDeg, 13.7, 2.0}},
    {{0.25 * kDeg, 3.1, 0.5}, {0.10 * kDeg, 8.3, 2.5}, {0.04 * kDeg, 11.9, 0.3}},
    {{0.15 * kDeg, 2.7, 1.5}, {0.06 * kDeg, 5.3, 0.7}, {0.03 * kDeg, 14.3, 1.1}},
};

double Seconds(int64_t us) {
    return static_cast<double>(us - kStartUs) * 1e-6;
}

}  // namespace

HandheldScene::HandheldScene()
    : m_gyro(std::make_shared<GyroDataProcess>()), m_nextSampleUs(kStartUs) {
    auto config = std::make_shared<GyroConfig>();
    config->sampleInterval = static_cast<float>(kGyroPeriodUs);
    config->timeLevel = 2;
    {
        // Without motion tuning the processor reports its judgement off.
        eis::platform::testing::LogCapture quiet;
        m_gyro->InitialParam(config);
    }
    m_dataFlow.RegisterProcessor(m_gyro, kDataKeyGyro);
}

HandheldScene::~HandheldScene() = default;

void HandheldScene::Angles(double t, double out[3]) {
    for (int axis = 0; axis < 3; ++axis) {
        out[axis] = 0.0;
        for (const Tone& tone : kTremor[axis]) {
            out[axis] += tone.amplitude * std::sin(2.0 * M_PI * tone.hz * t + tone.phase);
        }
    }
    // The pan is a ramp about axis 1 alone: 0.04 rad after one second.
    out[1] += kPanRate * t;
}

// Must stay the exact derivative of Angles. The first tone, 0.30 degrees at 2.3 Hz, peaks near
// 0.076 rad/s, above the pan's 0.04.
void HandheldScene::Rates(double t, double out[3]) {
    for (int axis = 0; axis < 3; ++axis) {
        out[axis] = 0.0;
        for (const Tone& tone : kTremor[axis]) {
            const double w = 2.0 * M_PI * tone.hz;
            out[axis] += tone.amplitude * w * std::cos(w * t + tone.phase);
        }
    }
    out[1] += kPanRate;
}

void HandheldScene::PushSamplesUntil(int64_t timeUs) {
    PushGyroSamples(m_dataFlow, m_nextSampleUs, timeUs, kGyroPeriodUs,
                    [](int64_t us, double rate[3]) { Rates(Seconds(us), rate); });
}

void HandheldScene::AssembleFrame(FrameRing& ring, int32_t k) {
    // Frame 0 starts 100 ms after the first sample, which gives the processor samples from before
    // it.
    const int64_t frameTime = kStartUs + 100'000 + kFramePeriodUs * k;
    // Sampling runs 66,666 us past the frame's start, beyond the 20,000 us readout passed below.
    PushSamplesUntil(frameTime + 2 * kFramePeriodUs);
    // No rolling-shutter flag: the row matrices then carry the whole stabilising correction.
    AssembleRingFrame(ring, k, {0, 0, 0, 0, 0, 0}, m_dataFlow,
                      StreamTiming(k, frameTime, kFocalPx, kSrcW, 20000, 8000),
                      StreamCrop(kSrcW, kSrcH, kDstW, kDstH));
}
