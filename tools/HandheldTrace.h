// A synthetic handheld recording for the main camera of SampleDevice: 30 frames per second, the
// gyro at 500 Hz and the OIS at 1 kHz, with a hand's tremor (a few hertz, a few hundredths of a
// radian per second) over a slow sway. Every frame's request carries the samples that arrived
// since the previous frame's, up to the end of its readout. Deterministic for a given seed.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "eis_novar.h"

class HandheldTrace {
  public:
    static constexpr int64_t kFramePeriodNs = 33333333;
    static constexpr int64_t kGyroPeriodNs = 2000000;
    static constexpr int64_t kOisPeriodNs = 1000000;
    static constexpr int64_t kStartNs = 1000000000;
    // Samples reach a frame until its readout (20 ms) and the gyro offset (3 ms) have passed.
    static constexpr int64_t kSampleLeadNs = 25000000;

    explicit HandheldTrace(uint32_t seed = 1) : m_phase(0.37 * (seed % 97)) {}

    // The request of frame `index` (0, 1, 2 ... in order); its packs point into this object and
    // stay valid until the next call.
    const CalculateWarpInfoParam& Frame(int32_t index) {
        const int64_t frameNs = kStartNs + index * kFramePeriodNs;
        const int64_t fromNs = frameNs - kFramePeriodNs + kSampleLeadNs;
        FillGyro(fromNs, frameNs + kSampleLeadNs);
        FillOis(fromNs, frameNs + kSampleLeadNs);
        m_request = BaseRequest();
        m_request.index = index;
        m_request.timeStamp = frameNs;
        m_request.gyroPack = GyroPack{1, m_gyro.data(), sizeof(GyroData), m_gyro.size(), 3, {}};
        m_request.oisPack =
            OisPack{1, m_ois.data(), sizeof(OISData_Interf), m_ois.size(), 0, 0, 0, 0, 3, {}};
        return m_request;
    }

  private:
    static CropRect Crop(float srcW, float srcH, float dstW, float dstH) {
        return CropRect{srcW, srcH, dstW, dstH, (srcW - dstW) / 2.0f, (srcH - dstH) / 2.0f};
    }

    static CalculateWarpInfoParam BaseRequest() {
        CalculateWarpInfoParam p{};
        p.frameRate = 30;
        p.exposureTime = 10000.0f;     // microseconds
        p.rollingShutterTime = 20.0f;  // milliseconds
        p.baseCropRatio = 1.0f;
        p.cropInfo.sensor = Crop(4000.0f, 3000.0f, 4000.0f, 3000.0f);
        p.cropInfo.isp = Crop(2400.0f, 1352.0f, 2400.0f, 1352.0f);
        p.cropInfo.eis = Crop(2400.0f, 1352.0f, 1920.0f, 1080.0f);
        p.zoomInfo = ZoomInfoParam{1.0f, 10.0f, 1.0f, 1.0f};
        return p;
    }

    // Angular rate about one axis, radians per second.
    double Rate(int axis, double seconds) const {
        const double pi2 = 6.283185307179586;
        const double shift = m_phase + 1.7 * axis;
        return 0.030 * std::sin(pi2 * (6.0 + axis) * seconds + shift) +
               0.012 * std::sin(pi2 * 11.3 * seconds + 2.0 * shift) +
               0.050 * std::sin(pi2 * 0.4 * seconds + shift);
    }

    // Lens shift the OIS makes against the tremor, in its own units.
    double Shift(int axis, double seconds) const { return -0.8 * Rate(axis, seconds); }

    // Samples stamped in (fromNs, toNs], on the sensor's own clock grid.
    template <typename Sample, typename Make>
    static void Fill(std::vector<Sample>& out, int64_t periodNs, int64_t fromNs, int64_t toNs,
                     Make make) {
        out.clear();
        for (int64_t t = (fromNs / periodNs + 1) * periodNs; t <= toNs; t += periodNs) {
            out.push_back(make(t, static_cast<double>(t) * 1e-9));
        }
    }

    void FillGyro(int64_t fromNs, int64_t toNs) {
        Fill(m_gyro, kGyroPeriodNs, fromNs, toNs, [this](int64_t t, double s) {
            GyroData g{};
            g.timeStamp = t;
            g.x = Rate(0, s);
            g.y = Rate(1, s);
            g.z = 0.3 * Rate(2, s);
            return g;
        });
    }

    void FillOis(int64_t fromNs, int64_t toNs) {
        Fill(m_ois, kOisPeriodNs, fromNs, toNs, [this](int64_t t, double s) {
            OISData_Interf o{};
            o.timeStamp = t;
            o.x = Shift(0, s);
            o.y = Shift(1, s);
            o.rawX = static_cast<int32_t>(o.x * 1000.0);
            o.rawY = static_cast<int32_t>(o.y * 1000.0);
            return o;
        });
    }

    double m_phase;
    std::vector<GyroData> m_gyro;
    std::vector<OISData_Interf> m_ois;
    CalculateWarpInfoParam m_request{};
};
