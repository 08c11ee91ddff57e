// The window arrays of the smoothing algorithm and their filling from the frame ring.
//
// Index k of every array holds window slot n-1-k: slot i is the frame i frames before the
// current one (clamped at frame 0), so index n-1 is the newest frame. Rotations are stored in
// smoothing axes: X = -y, Y = -x, Z = -z of the gyro angles.
#pragma once

#include <cstdint>
#include <mutex>

#include "algo/GypArryDataTag.h"
#include "geometry/frame/FrameRing.h"

class V3DATA {
  public:
    V3DATA() = default;
    V3DATA(const V3DATA&) = delete;
    V3DATA& operator=(const V3DATA&) = delete;
    virtual ~V3DATA() = default;

    // Every array becomes 1 x n of zeros; satRecords gets n records.
    virtual void InitWindow(int32_t delayNum, int32_t n);
    // Samples the n window slots from the ring, slot i being i frames before frame `cur`.
    virtual void prepareAgloV3Data(const FrameRing& ring, int64_t cur);
    // Raw rotation at the first, last and middle crop rows and the OIS step of slot `slot`.
    virtual void SamplePath(const frameInfo& frame, int32_t slot);
    // Sizes, focal length, margins and alignment of slot `slot`.
    virtual void CopyGeometry(const frameInfo& frame, int32_t slot);

    GypArryDataTag& Data() { return m_data; }
    const GypArryDataTag& Data() const { return m_data; }
    int32_t WindowSize() const { return m_windowNum; }
    int32_t DelayNum() const { return m_delayNum; }

  protected:
    int32_t m_delayNum = 0;
    int32_t m_windowNum = 0;
    std::mutex m_mutex;  // held while one frame's rotations are sampled
    GypArryDataTag m_data;
};

// Window slots two frames apart; no lock; at most kMaxInterSlots slots.
class V3DataInter : public V3DATA {
  public:
    static constexpr int32_t kMaxInterSlots = 150;

    ~V3DataInter() override = default;
    void prepareAgloV3Data(const FrameRing& ring, int64_t cur) override;
};
