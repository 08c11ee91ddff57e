#include "tests/e2e/SyntheticStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kTremorHzX = 7.0;
constexpr double kTremorHzY = 9.0;
constexpr double kTremorHzZ = 5.0;
constexpr int64_t kStreamStartUs = 1000000;

void* Alloc(uint32_t size, const char*, int32_t) {
    return ::operator new(size);
}
void Free(void* buffer, const char*, int32_t) {
    ::operator delete(buffer);
}
qta_algo_mem_allocator_t g_allocator{Alloc, Free, nullptr};
int g_callerContext;

CropRect Crop(float srcW, float srcH, float dstW, float dstH) {
    return CropRect{srcW, srcH, dstW, dstH, 0.0f, 0.0f};
}

}  // namespace

double HandMotion::AngleX(double t) const {
    return tremorX * std::sin(kTwoPi * kTremorHzX * t);
}
double HandMotion::AngleY(double t) const {
    return tremorY * std::sin(kTwoPi * kTremorHzY * t + 1.0) + panRateY * t;
}
double HandMotion::AngleZ(double t) const {
    return tremorZ * std::sin(kTwoPi * kTremorHzZ * t + 2.0);
}
double HandMotion::RateX(double t) const {
    return tremorX * kTwoPi * kTremorHzX * std::cos(kTwoPi * kTremorHzX * t);
}
double HandMotion::RateY(double t) const {
    return tremorY * kTwoPi * kTremorHzY * std::cos(kTwoPi * kTremorHzY * t + 1.0) + panRateY;
}
double HandMotion::RateZ(double t) const {
    return tremorZ * kTwoPi * kTremorHzZ * std::cos(kTwoPi * kTremorHzZ * t + 2.0);
}

CalculateWarpInfoParam MakeRequest(int32_t index, int64_t startUs) {
    CalculateWarpInfoParam p{};
    p.index = index;
    p.timeStamp = startUs * 1000;
    p.frameRate = 30;
    p.exposureTime = static_cast<float>(kExposureUs);
    p.rollingShutterTime = static_cast<float>(kReadoutUs) / 1000.0f;
    p.baseCropRatio = 1.0f;
    p.cropInfo.sensor = Crop(4000.0f, 3000.0f, 4000.0f, 2250.0f);
    p.cropInfo.isp = Crop(4000.0f, 2250.0f, 4000.0f, 2250.0f);
    p.cropInfo.eis = Crop(kSrcWidth, kSrcHeight, kDstWidth, kDstHeight);
    p.zoomInfo = ZoomInfoParam{1.0f, 10.0f, 1.0f, 1.0f};
    p.gyroPack.isValid = 1;
    p.gyroPack.elementSize = sizeof(GyroData);
    p.gyroPack.timeLevel = 3;
    p.oisPack.isValid = 1;
    p.oisPack.elementSize = sizeof(OISData_Interf);
    p.oisPack.timeLevel = 3;
    return p;
}

SyntheticStream::SyntheticStream(const StreamSetup& setup)
    : m_setup(setup), m_device(EIS_SOURCE_DIR "/tuning") {
    m_device.algoPath = WriteAlgoFile();
    m_nextGyroUs = kStreamStartUs - 100000;
    m_nextOisUs = m_nextGyroUs;
}

SyntheticStream::~SyntheticStream() {
    if (m_handle != nullptr) {
        DestroyAlgo(m_handle);
    }
}

std::string SyntheticStream::WriteAlgoFile() const {
    std::ifstream in(EIS_SOURCE_DIR "/tuning/param_algo.xml");
    std::stringstream text;
    text << in.rdbuf();
    std::string xml = text.str();
    const std::string from = "<algoType>1</algoType>";
    xml.replace(xml.find(from), from.size(),
                "<algoType>" + std::to_string(m_setup.algoType) + "</algoType>");
    const std::string ois = "<oisFlag>1</oisFlag>";
    xml.replace(xml.find(ois), ois.size(),
                "<oisFlag>" + std::to_string(m_setup.oisFlag) + "</oisFlag>");
    const std::string path = ::testing::TempDir() + "/e2e_kind" + std::to_string(m_setup.algoType) +
                             "_ois" + std::to_string(m_setup.oisFlag) + "_param_algo.xml";
    std::ofstream(path) << xml;
    return path;
}

uint32_t SyntheticStream::Create() {
    EISTNRCreateParam param{};
    param.streamType = m_setup.streamType;
    param.allocator = &g_allocator;
    param.allocatorSize = sizeof(qta_algo_mem_allocator_t);
    param.callerHandle = &g_callerContext;
    param.dynamicCropCallBackFunc = &g_callerContext;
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

int64_t SyntheticStream::FrameStartUs(int32_t k) {
    return kStreamStartUs + kFramePeriodUs * k;
}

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
    windowParam.exposureTime = kExposureUs;
    windowParam.rollingShutterTime = kReadoutUs;
    GetTimeIntervalResult windows{};
    uint32_t ret =
        GetTimeInterval(m_handle, &windowParam, sizeof(windowParam), &windows, sizeof(windows));
    if (ret != RC_Success) {
        return ret;
    }
    CollectSamples(windows.windows[0].window.end, windows.windows[1].window.end);
    CalculateWarpInfoParam request = MakeRequest(m_frame, startUs);
    request.isStreamStop = streamStop ? 1 : 0;
    request.gyroPack.data = m_gyro.data();
    request.gyroPack.dataArrayLen = m_gyro.size();
    request.oisPack.data = m_ois.data();
    request.oisPack.dataArrayLen = m_ois.size();
    ret = CalculateWarpInfo(m_handle, &request, sizeof(request), &result, sizeof(result));
    ++m_frame;
    return ret;
}
