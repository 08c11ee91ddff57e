// A handheld camera stream fed to the library the way a pipeline feeds it: create, start, then
// per frame ask for the sample windows, collect the gyro and OIS samples of a synthetic motion
// (hand tremor plus a slow pan, 500 Hz gyro, 30 fps) and ask for the warp.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "eis_novar.h"
#include "tests/e2e/PipelineCaller.h"
#include "tools/SampleDevice.h"

// One sinusoid of a body motion (walking bounce and sway, a vehicle's shake) about a gyro axis.
struct Sway {
    int axis;  // 0 x, 1 y, 2 z
    double hz;
    double amplitude;  // radians
    double phase;      // radians
};

// Camera rotation about the gyro axes, radians, as a function of time in seconds.
struct HandMotion {
    double tremorX = 0.004;   // amplitude of the 7 Hz tremor about x
    double tremorY = 0.003;   // amplitude of the 9 Hz tremor about y
    double tremorZ = 0.001;   // amplitude of the 5 Hz roll
    double panRateY = 0.05;   // slow pan about y, rad/s
    std::vector<Sway> sways;  // added to the tremor and the pan

    double AngleX(double t) const;
    double AngleY(double t) const;
    double AngleZ(double t) const;
    double RateX(double t) const;
    double RateY(double t) const;
    double RateZ(double t) const;

  private:
    double SwayAngle(int axis, double t) const;
    double SwayRate(int axis, double t) const;
};

struct StreamSetup {
    int32_t algoType = 1;    // ControlFlag algoType written into the stream's param_algo.xml
    int32_t oisFlag = 0;     // a camera without OIS
    int32_t streamType = 1;  // recording
    uint64_t delayFrames = 10;
    int32_t exposureUs = kExposureUs;
    HandMotion motion;
    // Further (from, to) edits of the stream's param_algo.xml, such as switching FOVC on.
    std::vector<std::pair<std::string, std::string>> algoEdits;
    // The same for the stream's param_pq.xml.
    std::vector<std::pair<std::string, std::string>> pqEdits;
    // (item, value) pairs applied after those edits: every element of that name in the stream's
    // param_pq.xml takes the value, whatever the sample file holds. The sample file itself when
    // both are empty.
    std::vector<std::pair<std::string, std::string>> pqItems;
    // Called with every request just before it is handed over, to add packs of further kinds.
    std::function<void(CalculateWarpInfoParam&)> amendRequest;
};

constexpr int64_t kGyroPeriodUs = 2000;

class SyntheticStream {
  public:
    explicit SyntheticStream(const StreamSetup& setup);
    ~SyntheticStream();  // destroys the handle without stopping it first
    SyntheticStream(const SyntheticStream&) = delete;
    SyntheticStream& operator=(const SyntheticStream&) = delete;

    uint32_t Create();
    uint32_t Start();
    // Windows, samples and warp of the next frame.
    uint32_t Step(CalculateWarpInfoResult& result, bool streamStop = false);
    uint32_t Stop();

    void* Handle() const { return m_handle; }
    int32_t FramesSent() const { return m_frame; }
    // Start of frame k, microseconds.
    static int64_t FrameStartUs(int32_t k);

  private:
    std::string WriteAlgoFile() const;
    std::string WritePqFile() const;
    // Unique per process, kind, OIS setting and edits: ctest runs the tests side by side.
    std::string TempTuningPath(const std::string& variant, const char* file) const;
    void CollectSamples(int64_t gyroEndUs, int64_t oisEndUs);

    StreamSetup m_setup;
    SampleDevice m_device;
    void* m_handle = nullptr;
    int32_t m_frame = 0;
    int64_t m_nextGyroUs = 0;
    int64_t m_nextOisUs = 0;
    std::vector<GyroData> m_gyro;
    std::vector<OISData_Interf> m_ois;
};

// Creates and starts the stream, steps it `frames` times and stops it, expecting every call to
// succeed; returns the digest of every byte of every result record.
std::string DigestOfStream(SyntheticStream& stream, int frames);
