// libFuzzer target: whole CalculateWarpInfo requests on a started stream. Each input is a list of
// patches (fuzz/api/Patches.h) laid over a few frames of a valid handheld recording: over the
// request, its GetTimeInterval request and every sample array a request may point to. Pointers
// are then fixed up to point into those arrays (or stay null where a patch zeroed them), each
// array holding as many elements as its count may declare, so every count is backed and nothing
// the caller's contract forbids is ever handed over. Every call must return a code; a successful
// one must write only finite values.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "api/CountBounds.h"
#include "fuzz/api/Patches.h"
#include "fuzz/api/ResultChecks.h"
#include "tools/HandheldTrace.h"
#include "tools/SampleStream.h"

namespace {

#pragma pack(push, 1)
struct WarpScenario {
    CalculateWarpInfoParam request;
    GetTimeIntervalParam window;
    GyroData gyro[kMaxGyroSamples];
    OISData_Interf ois[kMaxOisSamples];
    IfovcData ifovc[kMaxIfovcSamples];
    SatMatrix sat[kMaxSatSamples];
    FeatureFrame features[kMaxFeatureFrames];
    uint8_t faces[288];
};
#pragma pack(pop)

constexpr int kMaxFrames = 12;

// Never read by the library: one element each, so a read past it is caught.
AccData g_acc[1];
LaserData g_laser[1];

template <typename T>
const T* Into(const T* patched, const T* array) {
    return patched == nullptr ? nullptr : array;
}

void FixPointers(WarpScenario& s) {
    CalculateWarpInfoParam& r = s.request;
    r.gyroPack.data = Into(r.gyroPack.data, s.gyro);
    r.oisPack.data = Into(r.oisPack.data, s.ois);
    r.accPack.data = Into(r.accPack.data, g_acc);
    r.laserAFPack.data = Into(r.laserAFPack.data, g_laser);
    r.faceInfoPack.faceInfo = Into(static_cast<const uint8_t*>(r.faceInfoPack.faceInfo), s.faces);
    r.featurePack.frames = Into(r.featurePack.frames, s.features);
    r.ifovcDataPack.data = Into(r.ifovcDataPack.data, s.ifovc);
    r.satDataPack.data = Into(r.satDataPack.data, s.sat);
}

void BuildFrame(HandheldTrace& trace, int32_t index, WarpScenario& s) {
    std::memset(&s, 0, sizeof(s));
    s.request = trace.Frame(index);
    std::memcpy(s.gyro, s.request.gyroPack.data,
                s.request.gyroPack.dataArrayLen * sizeof(GyroData));
    std::memcpy(s.ois, s.request.oisPack.data,
                s.request.oisPack.dataArrayLen * sizeof(OISData_Interf));
    s.request.gyroPack.data = s.gyro;
    s.request.oisPack.data = s.ois;
    s.window.sofFrame = s.request.timeStamp / 1000;
    s.window.frameTime = static_cast<int32_t>(HandheldTrace::kFramePeriodNs / 1000);
    s.window.exposureTime = static_cast<int32_t>(s.request.exposureTime);
    s.window.rollingShutterTime = static_cast<int32_t>(s.request.rollingShutterTime * 1000.0f);
}

// The algorithm file with smoothing kind `kind` (1 to 3), written once per kind and process.
const std::string& AlgoFileOfKind(int kind) {
    static std::string paths[4];
    std::string& path = paths[kind];
    if (path.empty()) {
        std::ifstream in(EIS_SOURCE_DIR "/tuning/param_algo.xml");
        std::stringstream text;
        text << in.rdbuf();
        std::string xml = text.str();
        const std::string from = "<algoType>1</algoType>";
        const size_t at = xml.find(from);
        if (at != std::string::npos) {
            xml.replace(at, from.size(), "<algoType>" + std::to_string(kind) + "</algoType>");
        }
        path = "/tmp/eis_warp_fuzz_" + std::to_string(getpid()) + "_kind" + std::to_string(kind) +
               "_param_algo.xml";
        std::ofstream(path) << xml;
    }
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    static WarpScenario scenario;
    // The first byte: how many frames (1 to 12), the stream type (0 to 3) and the smoothing kind
    // of the algorithm file (1 to 3).
    const int frames = 1 + data[0] % kMaxFrames;
    const int32_t streamType = (data[0] / kMaxFrames) % 4;
    const int kind = 1 + (data[0] / kMaxFrames / 4) % 3;
    const std::vector<Patch> patches = ReadPatches(data + 1, size - 1);
    SampleStream stream(EIS_SOURCE_DIR "/tuning", streamType);
    if (stream.Created() != 0) {
        return 0;
    }
    EISTNRStartParam start = stream.Device().StartParam(2);
    start.eisAlgo = AlgoFileOfKind(kind).c_str();
    if (stream.Start(start) != 0) {
        return 0;
    }
    HandheldTrace trace;
    for (int k = 0; k < frames; ++k) {
        BuildFrame(trace, k, scenario);
        ApplyPatches(patches, static_cast<unsigned>(k), reinterpret_cast<uint8_t*>(&scenario),
                     sizeof(scenario));
        FixPointers(scenario);
        GetTimeIntervalResult windows{};
        stream.Window(scenario.window, windows);
        CalculateWarpInfoResult result{};
        if (stream.Frame(scenario.request, result) == 0) {
            RequireFiniteResult(result);
        }
    }
    return 0;
}
