// libFuzzer target: StartAlgo with hostile start records. Each input is a list of patches
// (fuzz/api/Patches.h) laid over a valid start record and its five device arrays, each array
// holding as many entries as a length may declare. Pointers are then fixed up: a zeroed one stays
// null, any other points back into its array, and the path pointers choose among real paths,
// missing ones, non-files and a zero-terminated text taken from the input. A started stream then
// takes a few valid frames. Every call must return a code, and nothing may leak or crash.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "api/CountBounds.h"
#include "fuzz/api/Patches.h"
#include "fuzz/api/ResultChecks.h"
#include "tools/HandheldTrace.h"
#include "tools/SampleStream.h"

namespace {

#pragma pack(push, 1)
struct StartScenario {
    EISTNRStartParam start;
    CameraSensorConfig cameras[kMaxDeviceEntries];
    OISSensorConfig ois[kMaxDeviceEntries];
    GyroSensorConfig gyros[kMaxDeviceEntries];
    AccSensorConfig accs[kMaxDeviceEntries];
    LaserSensorConfig lasers[kMaxDeviceEntries];
    char pathText[256];
};
#pragma pack(pop)

constexpr int kFramesAfterStart = 4;

const std::string kTuning = EIS_SOURCE_DIR "/tuning";
const std::string kPaths[] = {
    kTuning + "/param_algo.xml",
    kTuning + "/param_pq.xml",
    kTuning + "/no_such_file.xml",
    kTuning,
    "/dev/zero",
    "param_algo.xml",
    "",
};
constexpr size_t kPathCount = sizeof(kPaths) / sizeof(kPaths[0]);

template <typename T>
const T* Into(const T* patched, const T* array) {
    return patched == nullptr ? nullptr : array;
}

// A patched path pointer: kept when untouched, null when zeroed, else chosen by its low byte.
const char* ChoosePath(const char* patched, const char* original, StartScenario& s) {
    if (patched == original || patched == nullptr) {
        return patched;
    }
    const size_t choice = reinterpret_cast<uintptr_t>(patched) & 0xff;
    if (choice < kPathCount) {
        return kPaths[choice].c_str();
    }
    s.pathText[sizeof(s.pathText) - 1] = '\0';
    return s.pathText;
}

void FixPointers(StartScenario& s, const EISTNRStartParam& original) {
    EISTNRStartParam& p = s.start;
    p.eisAlgo = ChoosePath(p.eisAlgo, original.eisAlgo, s);
    p.eisPQParameter = ChoosePath(p.eisPQParameter, original.eisPQParameter, s);
    p.mainCameraTNR = ChoosePath(p.mainCameraTNR, original.mainCameraTNR, s);
    p.wideCameraTNR = ChoosePath(p.wideCameraTNR, original.wideCameraTNR, s);
    p.teleCameraTNR = ChoosePath(p.teleCameraTNR, original.teleCameraTNR, s);
    p.superTeleCameraTNR = ChoosePath(p.superTeleCameraTNR, original.superTeleCameraTNR, s);
    p.camSensorConfig = Into(p.camSensorConfig, s.cameras);
    p.oisSensorConfig = Into(p.oisSensorConfig, s.ois);
    p.gyroSensorConfig = Into(p.gyroSensorConfig, s.gyros);
    p.accSensorConfig = Into(p.accSensorConfig, s.accs);
    p.laserSensorConfig = Into(p.laserSensorConfig, s.lasers);
}

void BuildScenario(const SampleDevice& device, StartScenario& s) {
    std::memset(&s, 0, sizeof(s));
    s.start = device.StartParam(2);
    s.cameras[0] = device.camera;
    s.ois[0] = device.ois;
    s.gyros[0] = device.gyro;
    s.accs[0] = device.acc;
    s.lasers[0] = device.laser;
    s.start.camSensorConfig = s.cameras;
    s.start.oisSensorConfig = s.ois;
    s.start.gyroSensorConfig = s.gyros;
    s.start.accSensorConfig = s.accs;
    s.start.laserSensorConfig = s.lasers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    static StartScenario scenario;
    // The first byte: the stream kind (0 to 3).
    SampleStream stream(kTuning, data[0] % 4);
    if (stream.Created() != 0) {
        return 0;
    }
    BuildScenario(stream.Device(), scenario);
    const EISTNRStartParam original = scenario.start;
    ApplyPatches(ReadPatches(data + 1, size - 1), 0, reinterpret_cast<uint8_t*>(&scenario),
                 sizeof(scenario));
    FixPointers(scenario, original);
    if (stream.Start(scenario.start) != 0) {
        return 0;
    }
    HandheldTrace trace;
    for (int k = 0; k < kFramesAfterStart; ++k) {
        CalculateWarpInfoResult result{};
        if (stream.Frame(trace.Frame(k), result) == 0) {
            RequireFiniteResult(result);
        }
    }
    return 0;
}
