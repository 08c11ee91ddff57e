/*
 * Replays logged frames through the library's function table. Start creates and starts a handle;
 * each Step then turns one frame into a window request, cuts the gyro and OIS samples out of the
 * log by the returned windows, and passes them on in a warp request. The destructor undoes
 * whatever Start achieved, tracked by the handle and the started flag. The function table is held
 * by reference, so the loaded library must outlive the session.
 */
#include "tools/replay/ReplaySession.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

namespace {

// Together with PipelineFree this forms the allocator handed to CreateAlgo; both sit on malloc and
// free, so a buffer from one must be released by the other.
void* PipelineAlloc(uint32_t size, const char* /*tag*/, int32_t /*reserved*/) {
    return std::malloc(size);
}
void PipelineFree(void* buffer, const char* /*tag*/, int32_t /*reserved*/) {
    std::free(buffer);
}

// Index range [first, last) of the samples stamped inside the window.
template <typename Sample>
std::pair<size_t, size_t> InWindow(const std::vector<Sample>& samples, TimeWindow window) {
    // Windows are in microseconds and samples in nanoseconds: a window of 1000..1002 becomes
    // 1000000..1002000. Both binary searches below need the samples sorted by ascending stamp.
    const int64_t startNs = window.start * 1000;
    const int64_t endNs = window.end * 1000;
    auto before = [](const Sample& s, int64_t t) { return s.timestampNs < t; };
    auto first = std::lower_bound(samples.begin(), samples.end(), startNs, before);
    // Searching for the first stamp greater than the end keeps a sample that lies exactly on it:
    // with an end of 1002000 ns, stamp 1002000 is in and 1002001 is out.
    auto last = std::upper_bound(samples.begin(), samples.end(), endNs,
                                 [](int64_t t, const Sample& s) { return t < s.timestampNs; });
    // If the window ends before it starts, last can fall before first; taking the larger one gives
    // an empty range, where the subtraction in RecordsInWindow would otherwise wrap to a huge
    // unsigned size.
    return {static_cast<size_t>(first - samples.begin()),
            static_cast<size_t>(std::max(first, last) - samples.begin())};
}

// Centres the destination in the source: a width of 1920 cut to 1600 gives an offset of 160 on the
// left. Equal sizes give offset 0, which is how the uncropped stages are expressed.
CropRect Crop(float srcW, float srcH, float dstW, float dstH) {
    return CropRect{srcW, srcH, dstW, dstH, (srcW - dstW) / 2.0f, (srcH - dstH) / 2.0f};
}

}  // namespace

namespace {

// The samples inside the window, each turned into the request's record by `convert`.
template <typename Record, typename Sample, typename Convert>
std::vector<Record> RecordsInWindow(const std::vector<Sample>& samples, TimeWindow window,
                                    Convert convert) {
    auto range = InWindow(samples, window);
    // The records are value-initialised before conversion, so fields that the converter does not
    // set start from their defaults.
    std::vector<Record> out(range.second - range.first);
    for (size_t i = 0; i < out.size(); ++i) {
        convert(samples[range.first + i], out[i]);
    }
    return out;
}

}  // namespace

std::vector<GyroData> GyroInWindow(const std::vector<LogGyroSample>& gyro, TimeWindow window) {
    return RecordsInWindow<GyroData>(gyro, window, [](const LogGyroSample& s, GyroData& d) {
        d.timeStamp = s.timestampNs;
        d.x = s.x;
        d.y = s.y;
        d.z = s.z;
    });
}

std::vector<OISData_Interf> OisInWindow(const std::vector<LogOisSample>& ois, TimeWindow window) {
    return RecordsInWindow<OISData_Interf>(ois, window,
                                           [](const LogOisSample& s, OISData_Interf& d) {
                                               d.timeStamp = s.timestampNs;
                                               d.rawX = s.rawX;
                                               d.rawY = s.rawY;
                                               d.x = s.x;
                                               d.y = s.y;
                                           });
}

GetTimeIntervalParam BuildWindowRequest(const LogDevice& device, const LogFrame& frame) {
    GetTimeIntervalParam p{};
    p.sofFrame = frame.timestampNs / 1000;  // microseconds
    p.frameTime = static_cast<int32_t>(std::lround(frame.framePeriodUs));
    p.exposureTime = static_cast<int32_t>(std::lround(frame.exposureUs));
    // The log holds the readout in milliseconds while this request is in microseconds: 10.5
    // becomes 10500. Rounding to nearest avoids losing a unit when the product lands just below a
    // whole number.
    p.rollingShutterTime = static_cast<int32_t>(std::lround(frame.readoutMs * 1000.0));
    p.sensorIndex = device.cameraIndex;
    return p;
}

CalculateWarpInfoParam BuildWarpRequest(const LogDevice& device, const LogFrame& frame,
                                        const std::vector<GyroData>& gyro,
                                        const std::vector<OISData_Interf>& ois) {
    CalculateWarpInfoParam p{};
    p.index = frame.index;
    p.timeStamp = frame.timestampNs;
    p.cameraPosition = device.cameraPosition;
    p.cameraIndex = device.cameraIndex;
    p.frameRate = frame.frameRate;
    p.exposureTime = static_cast<float>(frame.exposureUs);
    // Units differ from the window request: here the readout stays in milliseconds and the frame
    // stamp in nanoseconds, while the exposure is in microseconds in both.
    p.rollingShutterTime = static_cast<float>(frame.readoutMs);
    p.baseCropRatio = 1.0f;
    const auto srcW = static_cast<float>(frame.srcWidth);
    const auto srcH = static_cast<float>(frame.srcHeight);
    // The whole sensor is read out and scaled to the EIS source; the image processor passes
    // it on uncropped (so the share of the sensor the output uses is 1).
    p.cropInfo.sensor =
        Crop(static_cast<float>(device.sensorWidth), static_cast<float>(device.sensorHeight),
             static_cast<float>(device.sensorWidth), static_cast<float>(device.sensorHeight));
    p.cropInfo.isp = Crop(srcW, srcH, srcW, srcH);
    p.cropInfo.eis =
        Crop(srcW, srcH, static_cast<float>(frame.dstWidth), static_cast<float>(frame.dstHeight));
    p.zoomInfo = ZoomInfoParam{1.0f, 10.0f, 1.0f, 1.0f};
    p.gyroPack.isValid = 1;
    // Only the address of the caller's vector is stored, so the vector must stay alive and
    // unresized until the library call that uses this request has returned.
    p.gyroPack.data = gyro.data();
    p.gyroPack.elementSize = sizeof(GyroData);
    p.gyroPack.dataArrayLen = gyro.size();
    p.gyroPack.timeLevel = 3;
    // Without samples the OIS pack keeps the zeros from the initialisation above, so isValid stays
    // 0 and the data pointer null.
    if (!ois.empty()) {
        p.oisPack.isValid = 1;
        p.oisPack.data = ois.data();
        p.oisPack.elementSize = sizeof(OISData_Interf);
        p.oisPack.dataArrayLen = ois.size();
        p.oisPack.cameraPosition = device.cameraPosition;
        p.oisPack.cameraIndex = device.cameraIndex;
        p.oisPack.timeLevel = 3;
    }
    return p;
}

ReplaySession::ReplaySession(const EntryPoints& entry, const LogDevice& device,
                             const std::string& tuningDir)
    : m_entry(entry), m_device(device), m_sample(tuningDir) {
    m_sample.camera.cameraPosition = device.cameraPosition;
    m_sample.camera.cameraIndex = device.cameraIndex;
    m_sample.camera.sensorWidth = device.sensorWidth;
    m_sample.camera.sensorHeight = device.sensorHeight;
    m_sample.ois.cameraPosition = device.cameraPosition;
    m_sample.ois.cameraIndex = device.cameraIndex;
    m_sample.ois.sampleInterval = static_cast<float>(device.oisIntervalMs);
    // The interval is given in the samples' own time unit, nanoseconds here.
    m_sample.gyro.sampleInterval = static_cast<float>(device.gyroIntervalMs * 1e6);
    // The allocator is a member because Start passes its address to the library; it stays valid
    // for as long as the session exists, as does the session pointer given as callerHandle.
    m_allocator = qta_algo_mem_allocator_t{PipelineAlloc, PipelineFree, nullptr};
}

ReplaySession::~ReplaySession() {
    if (m_handle == nullptr) {
        return;
    }
    // A handle that was created but failed to start is destroyed without being stopped. Stopping
    // has to come first, since the handle is gone after destroyAlgo.
    if (m_started) {
        m_entry.stopAlgo(m_handle);
    }
    m_entry.destroyAlgo(m_handle);
}

uint32_t ReplaySession::Start(std::string& failedStep) {
    EISTNRCreateParam create{};
    create.streamType = m_device.streamType;
    create.allocator = &m_allocator;
    create.allocatorSize = sizeof(m_allocator);
    create.callerHandle = this;
    create.dynamicCropCallBackFunc = this;
    EISTNRCreateResult createResult{};
    uint32_t code =
        m_entry.createAlgo(&m_handle, &create, sizeof(create), &createResult, sizeof(createResult));
    if (code != 0) {
        failedStep = "CreateAlgo";
        return code;
    }
    EISTNRStartParam start = m_sample.StartParam(static_cast<uint64_t>(m_device.delayFrames));
    start.curCamPos = m_device.cameraPosition;
    start.curCamIndex = m_device.cameraIndex;
    EISTNRStartResult startResult{};
    code = m_entry.startAlgo(m_handle, &start, sizeof(start), &startResult, sizeof(startResult));
    if (code != 0) {
        failedStep = "StartAlgo";
        return code;
    }
    // Set only after StartAlgo succeeded; the destructor relies on it to decide whether StopAlgo
    // is due.
    m_started = true;
    return 0;
}

// Needs a successful Start. A failed window query returns early with code still 0 and no samples
// counted, so callers must look at windowCode before they trust code or result.
FrameOutcome ReplaySession::Step(const LogFrame& frame, const SensorLog& log) {
    FrameOutcome out;
    out.frameIndex = frame.index;
    out.frameTimestampNs = frame.timestampNs;
    GetTimeIntervalParam windowRequest = BuildWindowRequest(m_device, frame);
    GetTimeIntervalResult windows{};
    out.windowCode = m_entry.getTimeInterval(m_handle, &windowRequest, sizeof(windowRequest),
                                             &windows, sizeof(windows));
    if (out.windowCode != 0) {
        return out;
    }
    // Entry 0 of the answer is used as the gyro window and entry 1 as the OIS window; swapping
    // them would cut each sensor's samples by the other's bounds.
    out.gyroWindow = windows.windows[0].window;
    out.oisWindow = windows.windows[1].window;
    std::vector<GyroData> gyro = GyroInWindow(log.gyro, out.gyroWindow);
    std::vector<OISData_Interf> ois = OisInWindow(log.ois, out.oisWindow);
    out.gyroCount = static_cast<uint32_t>(gyro.size());
    out.oisCount = static_cast<uint32_t>(ois.size());
    CalculateWarpInfoParam request = BuildWarpRequest(m_device, frame, gyro, ois);
    // The clock starts after the samples are copied and the request is built, so callUs covers the
    // library call alone. steady_clock is monotonic, so a change of system time cannot distort it.
    auto begin = std::chrono::steady_clock::now();
    out.code = m_entry.calculateWarpInfo(m_handle, &request, sizeof(request), &out.result,
                                         sizeof(out.result));
    auto end = std::chrono::steady_clock::now();
    out.callUs = std::chrono::duration<double, std::micro>(end - begin).count();
    return out;
}
