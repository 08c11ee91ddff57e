/*
 * Synthesises a recording with two independent motions: a gyro trace from the set-up's sine tones,
 * and matched point pairs from its jitter function, both placed on one microsecond time line.
 * AssembleFrame drives it: gyro samples go first, then the frame's pairs, through the shared data
 * flow to the processors registered in the constructor, and the ring entry is built from that
 * flow. Call it with rising k, since the gyro trace continues from m_nextGyroUs.
 */
#include "tests/algo/FeatureStream.h"

#include <cmath>

#include "data/FeatureDataInfo.h"
#include "data/FeatureDataProcess.h"
#include "data/GyroDataProcess.h"
#include "data/SensorConfig.h"
#include "platform/TestSeams.h"
#include "tests/algo/StreamFrames.h"

namespace {

constexpr int64_t kStartUs = 1'000'000;
// The first frame starts 100 ms into the trace, so gyro samples exist before it.
constexpr int64_t kFirstFrameUs = kStartUs + 100'000;

double Seconds(int64_t us) {
    return static_cast<double>(us - kStartUs) * 1e-6;
}

}  // namespace

FeatureStream::FeatureStream(FeatureStreamSetup setup)
    : m_setup(std::move(setup)),
      m_gyro(std::make_shared<GyroDataProcess>()),
      m_features(std::make_shared<FeatureDataProcess>()),
      m_nextGyroUs(kStartUs) {
    auto gyroConfig = std::make_shared<GyroConfig>();
    gyroConfig->sampleInterval = static_cast<float>(kGyroPeriodUs);
    gyroConfig->timeLevel = 2;
    {
        // Without motion tuning the processor reports its judgement off: no tripod flags.
        eis::platform::testing::LogCapture quiet;
        m_gyro->InitialParam(gyroConfig);
    }
    m_features->InitialParam(std::make_shared<FeatureConfig>());
    m_dataFlow.RegisterProcessor(m_gyro, kDataKeyGyro);
    m_dataFlow.RegisterProcessor(m_features, kDataKeyFeature);
}

FeatureStream::~FeatureStream() = default;

int64_t FeatureStream::FrameTimeUs(int32_t k) {
    return kFirstFrameUs + kFramePeriodUs * k;
}

// Rows are read one after another over the readout: row 540 of frame 0 is read at 0.1 + 0.02 * 540
// / 1080 = 0.11 s.
double FeatureStream::RowTimeSeconds(int32_t k, double y) {
    return Seconds(FrameTimeUs(k)) + 1e-6 * kReadoutUs * y / kSrcH;
}

void FeatureStream::PushGyroUntil(int64_t timeUs) {
    PushGyroSamples(m_dataFlow, m_nextGyroUs, timeUs, kGyroPeriodUs,
                    [this](int64_t us, double rate[3]) {
                        const double t = Seconds(us);
                        for (const GyroTone& tone : m_setup.gyro) {
                            const double w = 2.0 * M_PI * tone.hz;
                            // The rate is the derivative of the tone's angle, so 0.002 rad at 0.3
                            // Hz peaks near 0.0038 rad/s. Adding lets several tones share an axis.
                            rate[tone.axis] += tone.amplitude * w * std::cos(w * t + tone.phase);
                        }
                    });
}

// A grid of scene points over the image; each pair moves by the content translation between
// the rows' read times of the previous and this frame.
void FeatureStream::PushFeaturePairs(int32_t k) {
    auto pack = std::make_shared<FeatureDataInfo>();
    pack->timeStamp = FrameTimeUs(k);
    pack->timeLevel = 2;
    for (int32_t r = 0; r < m_setup.pointRows; ++r) {
        for (int32_t c = 0; c < m_setup.pointColumns; ++c) {
            // Twenty columns run from 150 to 1770. The inner maximum avoids a division by zero for
            // a single column, which then sits at 150.
            const double x = 150.0 + (kSrcW - 300.0) * c / std::max(m_setup.pointColumns - 1, 1);
            const double y = 120.0 + (kSrcH - 240.0) * r / std::max(m_setup.pointRows - 1, 1);
            // Frame 0 asks for frame -1, which is harmless: the jitter is a function of time and
            // needs no stored frame.
            const Point2d before = JitterAt(k - 1, y);
            const Point2d now = JitterAt(k, y);
            FeaturePointRecord pair;
            pair.preX = x + before.x;
            pair.preY = y + before.y;
            pair.curX = x + now.x;
            pair.curY = y + now.y;
            pack->featurePoints.push_back(pair);
        }
    }
    m_dataFlow.StageSamples(std::vector<std::shared_ptr<FeatureDataInfo>>{pack});
    m_dataFlow.DispatchSamples();
}

void FeatureStream::AssembleFrame(FrameRing& ring, int32_t k) {
    const int64_t frameTime = FrameTimeUs(k);
    // Two frame periods are 66,666 us, well past the 20,000 us readout, so the gyro trace covers
    // the last row.
    PushGyroUntil(frameTime + 2 * kFramePeriodUs);
    PushFeaturePairs(k);

    auto crop = StreamCrop(kSrcW, kSrcH, kDstW, kDstH);
    crop->Weight5DPadFreeX = crop->Weight5DPadFreeY = m_setup.featureShare;
    crop->posDiffAbsThresh = 0.005f;
    crop->posDiffStdFactorThresh = 1.5f;
    crop->posDiffStdThresh = 5.0f;
    crop->posNumClearThresh = 0;
    crop->expoThreshDisReduce = m_setup.expoThreshDisReduce;
    AssembleRingFrame(ring, k, {0, 0, 0, m_setup.disFlag, 0, m_setup.ersFlag}, m_dataFlow,
                      StreamTiming(k, frameTime, kFocalPx, kSrcW, kReadoutUs, m_setup.exposureUs),
                      crop);
}
