// Per-frame cost of the debug CSV dump calls of one frame of a 500 Hz stream: 17 gyro and 17 OIS
// samples, one SAT, FOVC and feature pack, the frame, OIS-centre, grid and stabilisation-matrix
// dumps of the core and the two path dumps. With the switches off every call is one bit test;
// with them on, for comparison, the same frame dumped into a temporary directory.
#include <benchmark/benchmark.h>

#include "algo/FeatureOutDump.h"
#include "algo/PathDump.h"
#include "core/FrameDump.h"
#include "data/SensorDump.h"
#include "tests/support/DumpWorkDir.h"

namespace {

constexpr int kSamplesPerFrame = 17;
constexpr const char* kPrefix = "d10_s3_20261223_120000";

struct FrameDumpInput {
    GyroSample gyro;
    OisInfo ois;
    SatDataStruct sat;
    FovcInfo fovc;
    FeatureDataInfo feature;
    FrameRing ring = FrameRing(kFrameRingSize);
    AlgoInfo algoInfo{};
};

FrameDumpInput MakeInput() {
    FrameDumpInput in;
    in.ois.data = {0.1, 0.2};
    in.feature.featurePoints.resize(50);
    in.algoInfo.delayNum = 10;
    for (int32_t k = 0; k < kFrameRingSize; ++k) {
        frameInfo& frame = in.ring.Claim(k);
        frame.ersFlag = 1;
        frame.oisFlag = 1;
        frame.m_centerOis.data = {0.1, 0.2};
        frame.m_warpResult.stabMatrix.assign(9, 0.0);
        for (std::vector<float>* list :
             {&frame.m_warpResult.warpX, &frame.m_warpResult.warpY, &frame.m_warpResult.refX,
              &frame.m_warpResult.refY, &frame.m_warpResult.diffX, &frame.m_warpResult.diffY}) {
            list->assign(kWarpGridRows * kWarpGridCols, 1.0f);
        }
    }
    return in;
}

// Every dump call of frame `n`, in the order the library makes them.
void DumpOneFrame(FrameDumpInput& in, int32_t n, uint8_t dataSwitch, uint8_t algoSwitch) {
    for (int k = 0; k < kSamplesPerFrame; ++k) {
        save_gyro_data(in.gyro, n * kSamplesPerFrame + k, dataSwitch, kPrefix);
        save_ois_data(in.ois, n * kSamplesPerFrame + k, dataSwitch, kPrefix);
    }
    save_sat_data(in.sat, n, dataSwitch, kPrefix);
    save_fovc_data(in.fovc, n, dataSwitch, kPrefix);
    save_feature_data(in.feature, n, dataSwitch, kPrefix);
    // Frame n takes over its slot as the core claims it; the record is kept.
    const frameInfo& frame = in.ring.Claim(n);
    save_frame_data(frame, n, dataSwitch, kPrefix);
    save_ois_center_data(frame, n, dataSwitch, kPrefix);
    save_cur_rot(in.ring, n, 10, 3, 0, algoSwitch, kPrefix, false);
    save_feature_out(in.ring, n, 10, 3, algoSwitch, kPrefix, 0, 0);
    save_grid_data(frame, n - 1, dataSwitch, kPrefix);
    saveStabMatrix(frame, n - 1, in.algoInfo, dataSwitch, kPrefix);
}

void BM_DumpCallsOfOneFrameSwitchesOff(benchmark::State& state) {
    FrameDumpInput in = MakeInput();
    int32_t n = 100;
    for (auto _ : state) {
        // The switch bytes are read per frame, as the callers do.
        DumpOneFrame(in, n++, DataDumpSwitch(), AlgoDumpSwitch());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DumpCallsOfOneFrameSwitchesOff);

void BM_DumpCallsOfOneFrameSwitchesOn(benchmark::State& state) {
    const DumpWorkDir dir;
    FrameDumpInput in = MakeInput();
    int32_t n = 100;
    for (auto _ : state) {
        DumpOneFrame(in, n++, 1, 1);
    }
}
BENCHMARK(BM_DumpCallsOfOneFrameSwitchesOn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
