/*
 * Synthesises a camera stream and drives the library through its exported calls. Motion is an
 * analytic function of time: the rates become gyro samples, while the matching angles let callers
 * measure how much motion the output keeps. The constructor writes the tuning variants, then
 * Create, Start and repeated Step calls run the stream. A step asks for the sample windows,
 * generates samples up to their ends and requests the warp. The frame counter and the two sample
 * cursors carry over between steps, so the order of calls determines the data sent.
 */
#include "tests/e2e/SyntheticStream.h"

#include <gtest/gtest.h>

#include <cmath>

#include <unistd.h>

#include "tests/support/Digest.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kTremorHzX = 7.0;
constexpr double kTremorHzY = 9.0;
constexpr double kTremorHzZ = 5.0;
// Starting at 1 s rather than 0 keeps the gyro samples that precede frame 0 at positive
// timestamps.
constexpr int64_t kStreamStartUs = 1000000;

}  // namespace

// Sways sharing an axis add up; an axis without any contributes 0.
double HandMotion::SwayAngle(int axis, double t) const {
    double angle = 0.0;
    for (const Sway& s : sways) {
        if (s.axis == axis) {
            angle += s.amplitude * std::sin(kTwoPi * s.hz * t + s.phase);
        }
    }
    return angle;
}
double HandMotion::SwayRate(int axis, double t) const {
    double rate = 0.0;
    for (const Sway& s : sways) {
        if (s.axis == axis) {
            rate += s.amplitude * kTwoPi * s.hz * std::cos(kTwoPi * s.hz * t + s.phase);
        }
    }
    return rate;
}

double HandMotion::AngleX(double t) const {
    return tremorX * std::sin(kTwoPi * kTremorHzX * t) + SwayAngle(0, t);
}
double HandMotion::AngleY(double t) const {
    return tremorY * std::sin(kTwoPi * kTremorHzY * t + 1.0) + panRateY * t + SwayAngle(1, t);
}
double HandMotion::AngleZ(double t) const {
    return tremorZ * std::sin(kTwoPi * kTremorHzZ * t + 2.0) + SwayAngle(2, t);
}
// The Rate functions are the exact derivatives of the Angle functions, phases included. If they
// diverged, the gyro would describe another motion than the one the output is measured against.
// The default x tremor peaks at 0.004 * 2 pi * 7, about 0.176 rad/s.
double HandMotion::RateX(double t) const {
    return tremorX * kTwoPi * kTremorHzX * std::cos(kTwoPi * kTremorHzX * t) + SwayRate(0, t);
}
double HandMotion::RateY(double t) const {
    return tremorY * kTwoPi * kTremorHzY * std::cos(kTwoPi * kTremorHzY * t + 1.0) + panRateY +
           SwayRate(1, t);
}
double HandMotion::RateZ(double t) const {
    return tremorZ * kTwoPi * kTremorHzZ * std::cos(kTwoPi * kTremorHzZ * t + 2.0) + SwayRate(2, t);
}

SyntheticStream::SyntheticStream(const StreamSetup& setup)
    : m_setup(setup), m_device(EIS_SOURCE_DIR "/tuning") {
    m_device.algoPath = WriteAlgoFile();
    if (!m_setup.pqEdits.empty() || !m_setup.pqItems.empty()) {
        m_device.pqPath = WritePqFile();
    }
    // Must match kGyroPeriodUs: 2000 us is 2.0e6 ns.
    m_device.gyro.sampleInterval = 2.0e6f;  // 500 Hz in the samples' nanoseconds
    // Samples begin 100 ms before frame 0, which puts 50 gyro samples ahead of its start.
    m_nextGyroUs = kStreamStartUs - 100000;
    m_nextOisUs = m_nextGyroUs;
}

SyntheticStream::~SyntheticStream() {
    if (m_handle != nullptr) {
        DestroyAlgo(m_handle);
    }
}

std::string SyntheticStream::TempTuningPath(const std::string& variant, const char* file) const {
    const std::string kind = std::to_string(m_setup.algoType);
    const std::string ois = std::to_string(m_setup.oisFlag);
    // The hash keeps setups with different edit text in separate files; without edits the name has
    // no tag.
    const std::string tag =
        variant.empty() ? "" : "_" + std::to_string(std::hash<std::string>{}(variant));
    return ::testing::TempDir() + "/e2e_" + std::to_string(getpid()) + "_kind" + kind + "_ois" +
           ois + tag + "_" + file;
}

std::string SyntheticStream::WriteAlgoFile() const {
    const std::string kind = std::to_string(m_setup.algoType);
    const std::string ois = std::to_string(m_setup.oisFlag);
    // The left-hand texts have to match the sample file's own values, 1 for both settings.
    std::vector<std::pair<std::string, std::string>> edits = {
        {"<algoType>1</algoType>", "<algoType>" + kind + "</algoType>"},
        {"<oisFlag>1</oisFlag>", "<oisFlag>" + ois + "</oisFlag>"}};
    std::string variant;
    for (const auto& edit : m_setup.algoEdits) {
        edits.push_back(edit);
        variant += edit.second;
    }
    return WriteAlgoVariant(TempTuningPath(variant, "param_algo.xml"), edits);
}

std::string SyntheticStream::WritePqFile() const {
    std::string variant;
    for (const auto& edit : m_setup.pqEdits) {
        variant += edit.second;
    }
    for (const auto& item : m_setup.pqItems) {
        variant += item.first + item.second;
    }
    return WritePqVariant(TempTuningPath(variant, "param_pq.xml"), m_setup.pqEdits,
                          m_setup.pqItems);
}

uint32_t SyntheticStream::Create() {
    EISTNRCreateParam param = PipelineCreateParam(m_setup.streamType);
    EISTNRCreateResult result{};
    return CreateAlgo(&m_handle, &param, sizeof(param), &result, sizeof(result));
}

uint32_t SyntheticStream::Start() {
    EISTNRStartParam param = m_device.StartParam(m_setup.delayFrames);
    EISTNRStartResult result{};
    return StartAlgo(m_handle, &param, sizeof(param), &result, sizeof(result));
}

uint32_t SyntheticStream::Stop() {
    return StopAlgo(m_handle);
}

// The product is 64-bit because the period is. Frame 3 starts at 1000000 + 3 * 33333 = 1099999 us.
int64_t SyntheticStream::FrameStartUs(int32_t k) {
    return kStreamStartUs + kFramePeriodUs * k;
}

// The end is inclusive and the cursors persist, so consecutive calls neither repeat nor skip a
// sample. From 900000, an end of 904000 yields 900000, 902000 and 904000, leaving the cursor at
// 906000. An end before the cursor yields an empty pack.
void SyntheticStream::CollectSamples(int64_t gyroEndUs, int64_t oisEndUs) {
    m_gyro.clear();
    for (; m_nextGyroUs <= gyroEndUs; m_nextGyroUs += kGyroPeriodUs) {
        const double t = static_cast<double>(m_nextGyroUs) * 1e-6;
        GyroData g{};
        g.timeStamp = m_nextGyroUs * 1000;
        g.x = m_setup.motion.RateX(t);
        g.y = m_setup.motion.RateY(t);
        g.z = m_setup.motion.RateZ(t);
        m_gyro.push_back(g);
    }
    m_ois.clear();
    for (; m_nextOisUs <= oisEndUs; m_nextOisUs += kGyroPeriodUs) {
        // Zero-initialised, so the lens positions stay at rest.
        OISData_Interf o{};
        o.timeStamp = m_nextOisUs * 1000;
        m_ois.push_back(o);
    }
}

uint32_t SyntheticStream::Step(CalculateWarpInfoResult& result, bool streamStop) {
    const int64_t startUs = FrameStartUs(m_frame);
    GetTimeIntervalParam windowParam{};
    windowParam.sofFrame = startUs;
    windowParam.frameTime = static_cast<int32_t>(kFramePeriodUs);
    windowParam.exposureTime = m_setup.exposureUs;
    windowParam.rollingShutterTime = kReadoutUs;
    GetTimeIntervalResult windows{};
    uint32_t ret =
        GetTimeInterval(m_handle, &windowParam, sizeof(windowParam), &windows, sizeof(windows));
    // Returning here leaves the frame counter and cursors untouched, so the next call asks for the
    // same frame again.
    if (ret != RC_Success) {
        return ret;
    }
    CollectSamples(windows.windows[0].window.end, windows.windows[1].window.end);
    CalculateWarpInfoParam request = PipelineRequest(m_frame, startUs);
    request.isStreamStop = streamStop ? 1 : 0;
    request.exposureTime = static_cast<float>(m_setup.exposureUs);
    // The packs point into the member vectors, whose contents last until the next CollectSamples.
    request.gyroPack.data = m_gyro.data();
    request.gyroPack.dataArrayLen = m_gyro.size();
    request.oisPack.data = m_ois.data();
    request.oisPack.dataArrayLen = m_ois.size();
    // Runs last, so the hook can override any field set above.
    if (m_setup.amendRequest) {
        m_setup.amendRequest(request);
    }
    ret = CalculateWarpInfo(m_handle, &request, sizeof(request), &result, sizeof(result));
    // Advances even when the warp call failed, since this frame's samples are already used up.
    ++m_frame;
    return ret;
}

std::string DigestOfStream(SyntheticStream& stream, int frames) {
    EXPECT_EQ(stream.Create(), RC_Success);
    EXPECT_EQ(stream.Start(), RC_Success);
    eis::test::Digest digest;
    for (int k = 0; k < frames; ++k) {
        // A fresh zeroed record per frame keeps leftovers of the previous one out of the digest.
        CalculateWarpInfoResult result{};
        EXPECT_EQ(stream.Step(result), RC_Success) << "frame " << k;
        digest.Add(result);
    }
    EXPECT_EQ(stream.Stop(), RC_Success);
    return digest.Hex();
}
