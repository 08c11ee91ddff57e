// The window of the feature-based (digital) path: per window slot the measured feature path and
// the margins within which the smoothed translation may move away from it, in x and y.
//
// Index k of every row holds window slot n-1-k (slot i is the frame i frames before the current
// one, clamped at frame 0), so index n-1 is the newest frame, as in the gyro window.
#pragma once

#include <cstdint>

#include "algo/NdimArray.h"
#include "geometry/frame/FrameRing.h"

// The two translation axes of the digital path.
enum DigitalAxis : int32_t {
    kDigitalX = 0,
    kDigitalY = 1,
    kDigitalAxes = 2,
};

class V3DigitalData {
  public:
    V3DigitalData() = default;
    V3DigitalData(const V3DigitalData&) = delete;
    V3DigitalData& operator=(const V3DigitalData&) = delete;
    virtual ~V3DigitalData() = default;

    // Every row becomes 1 x n of zeros.
    virtual void InitWindow(int32_t delayNum, int32_t n);
    // Measures the feature displacement of the slots from the boundary slot n-1-horizonNum down
    // to the newest one and derives their margins from their warp; older slots keep the
    // measurement and margins of earlier runs. Then samples every slot's path and margins.
    // Writes the measured frames' feature state and corner list; their warps must be the gyro
    // path's fresh ones. Of the older slots only the feature state is read.
    virtual void prepareAgloV3Data(FrameRing& ring, int32_t horizonNum, int64_t cur);

    const kolm::NdimArray<double>& FeaturePath(DigitalAxis axis) const { return m_featPath[axis]; }
    const kolm::NdimArray<double>& LowMargin(DigitalAxis axis) const { return m_lowMargin[axis]; }
    const kolm::NdimArray<double>& HighMargin(DigitalAxis axis) const { return m_highMargin[axis]; }
    int32_t WindowSize() const { return m_windowNum; }
    int32_t DelayNum() const { return m_delayNum; }

  private:
    // Frame A (slot i) against frame B (one older), through B's warp rebuilt from its smoothed
    // rotation alone (its own warp may carry an earlier run's feature correction).
    static void MeasureAgainstRebuiltWarp(frameInfo& a, frameInfo& b);
    // Frame A against frame B through the warp B holds (the gyro run has just rewritten it).
    static void MeasureAgainstCurrentWarp(frameInfo& a, const frameInfo& b);
    // Index k from frame A's feature state; zeros when A has none.
    void SampleSlot(const frameInfo& a, int32_t k);

    int32_t m_delayNum = 0;
    int32_t m_windowNum = 0;
    kolm::NdimArray<double> m_featPath[kDigitalAxes];    // pixels
    kolm::NdimArray<double> m_lowMargin[kDigitalAxes];   // allowed shift below the path, pixels
    kolm::NdimArray<double> m_highMargin[kDigitalAxes];  // allowed shift above the path, pixels
};
