// A stream for the feature-based path: a gyro trace fed through the real gyro processor, matched
// feature points fed through the real feature processor, and ring frames assembled from both as
// the core assembles them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "dataflow/DataFlow.h"
#include "geometry/Point2.h"
#include "geometry/frame/FrameRing.h"

class GyroDataProcess;
class FeatureDataProcess;

// One sinusoidal component of a gyro angle: amplitude (rad) x sin(2 pi hz t + phase).
struct GyroTone {
    int32_t axis;  // 0, 1, 2: about the gyro's x, y, z axis
    double amplitude;
    double hz;
    double phase;
};

struct FeatureStreamSetup {
    std::vector<GyroTone> gyro;  // empty: the camera stands still
    // Translation (pixels) of the image content at time t (seconds), which the gyro does not see.
    std::function<Point2d(double t)> jitter = [](double) { return Point2d{0.0, 0.0}; };
    int32_t disFlag = 1;
    int32_t ersFlag = 0;
    int32_t pointColumns = 20;  // feature points per frame: columns x rows over the image
    int32_t pointRows = 10;
    int32_t exposureUs = 8000;
    int32_t expoThreshDisReduce = 5000;
    float featureShare = 0.25f;  // share of the margin kept by the feature path, both axes
};

class FeatureStream {
  public:
    static constexpr int64_t kFramePeriodUs = 33333;  // 30 frames per second
    static constexpr int64_t kGyroPeriodUs = 2000;
    static constexpr int32_t kReadoutUs = 20000;
    static constexpr float kSrcW = 1920.0f;
    static constexpr float kSrcH = 1080.0f;
    static constexpr float kDstW = 1760.0f;  // margins of 80 and 45 pixels
    static constexpr float kDstH = 990.0f;
    static constexpr float kFocalPx = 1800.0f;

    explicit FeatureStream(FeatureStreamSetup setup);
    ~FeatureStream();

    // Pushes the samples up to frame k's readout, frame k's feature pairs, and assembles ring
    // entry k.
    void AssembleFrame(FrameRing& ring, int32_t k);

    // Start of frame k (us) and the time (s from the start) at which image row y of frame k is
    // read.
    static int64_t FrameTimeUs(int32_t k);
    static double RowTimeSeconds(int32_t k, double y);
    // The content translation at row y of frame k.
    Point2d JitterAt(int32_t k, double y) const { return m_setup.jitter(RowTimeSeconds(k, y)); }

  private:
    void PushGyroUntil(int64_t timeUs);
    void PushFeaturePairs(int32_t k);

    FeatureStreamSetup m_setup;
    DataFlow m_dataFlow;
    std::shared_ptr<GyroDataProcess> m_gyro;
    std::shared_ptr<FeatureDataProcess> m_features;
    int64_t m_nextGyroUs;
};
