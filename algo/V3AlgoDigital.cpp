// Lifecycle, the per-frame driver and the run of the feature-based algorithm. The feature solves
// are in V3AlgoDigitalSolve.cpp, the reduce factor and the write-back in V3AlgoDigitalOutput.cpp.
#include "algo/V3AlgoDigital.h"

#include <algorithm>

#include "common/base/FallibleNew.h"

#include "algo/FeatureOutDump.h"
#include "algo/OutputFrames.h"
#include "algo/PathDump.h"
#include "algo/WorkerHandOff.h"
#include "common/base/TimedBlock.h"
#include "common/dump/CsvAppend.h"

namespace {

template <typename T>
std::shared_ptr<T> MakeMember() {
    T* raw = eis::NewOrNull<T>();
    return raw == nullptr ? nullptr : std::shared_ptr<T>(raw);
}

// The output frame lies delayNum frames back; the ring holds fewer.
int32_t OutputDelay(int32_t delayNum) {
    if (delayNum < 0) {
        return 0;
    }
    return delayNum < kFrameRingSize ? delayNum : kFrameRingSize - 1;
}

bool StandsOnTripod(const frameInfo& frame) {
    return !frame.m_gyroGrid.empty() && frame.m_gyroGrid.front().tripodFlag != 0;
}

}  // namespace

V3AlgoDigital::V3AlgoDigital()
    : m_data(MakeMember<V3DigitalData>()),
      m_optimization(MakeMember<OptimizationDigital>()),
      m_restriction(MakeMember<RestrictionDigital>()),
      m_solver(MakeMember<OsqpSolverDigital>()),
      m_inner(MakeMember<V3Algo>()) {
    // The feature path reads the gyro path's grids of frames the caller may be handing out.
    if (m_inner) {
        m_inner->KeepWarpsEager();
    }
}

V3AlgoDigital::~V3AlgoDigital() {
    // A run in flight still uses this object.
    WaitWorker();
}

bool V3AlgoDigital::IsComplete() const {
    return m_data && m_optimization && m_restriction && m_solver && m_inner &&
           m_inner->IsComplete();
}

int32_t V3AlgoDigital::InitRun(const AlgoInfo* algoInfo) {
    m_optimization->SetParams(algoInfo);
    m_data->InitWindow(m_delayNum, m_frameProcess.windowNum);
    return 0;
}

bool V3AlgoDigital::CreateRestriction() {
    return m_inner->CreateRestriction();
}

void V3AlgoDigital::SetFrameProcess(const AlgoDelayConfig& delayConfig) {
    m_inner->SetFrameProcess(delayConfig);
    m_delayNum = delayConfig.delayNum;
    m_frameProcess = delayConfig.FrameProcess();
}

bool V3AlgoDigital::IsThreaded() const {
    return m_frameProcess.calStep >= 1 && m_pool != nullptr && m_workerSlot == 0;
}

void V3AlgoDigital::WaitWorker() {
    if (m_pool != nullptr && m_workerSlot >= 0 && m_workerSlot < m_pool->threadNum) {
        MThreadWait(m_pool, m_workerSlot);
    }
}

void V3AlgoDigital::SetOsqpBypass(bool bypass) {
    m_inner->SetOsqpBypass(bypass);
    isOsqpBypass.store(bypass, std::memory_order_relaxed);
}

void V3AlgoDigital::ResetRunCount() {
    m_runCount = 0;
    m_inner->ResetRunCount();
}

int32_t V3AlgoDigital::AlgoRun(FrameRing* ring, int32_t frameNum, const DumpPrefix& dumpPrefix,
                               MThreadPool* /*pool*/, AlgoRunContext* context) {
    const bool threaded = IsThreaded();
    const int32_t phase = m_inner->GetPhase(frameNum);
    if (phase == 0 && !m_inner->IsInert() && ring != nullptr) {
        if (threaded && context != nullptr) {
            BootWorker(ring, frameNum, *context);
        } else {
            // Without the worker only the gyro path runs: no tripod test, no feature step. No run
            // is ever handed out without the worker and a hand-off record: this one is the
            // caller's.
            m_inner->HoldSolveRole();
            m_inner->RunInline(*ring, frameNum, context != nullptr ? &context->algoInfo : nullptr);
        }
    }
    const uint8_t dumpSwitch = AlgoDumpSwitch();
    if (ring != nullptr && DumpSwitchOn(dumpSwitch)) {
        // The run just handed over writes both paths back into the frame the dumps read (the
        // feature step without a lock): the rows wait for it, so they hold the run's result and
        // no frame is read while written.
        ring->SettleRun();
        const char* prefix = DumpPrefixText(dumpPrefix);
        save_cur_rot(*ring, frameNum, m_delayNum, m_frameProcess.calStep, m_inner->OsqpRetStatus(),
                     dumpSwitch, prefix, OsqpBypass());
        save_feature_out(*ring, frameNum, m_delayNum, m_frameProcess.calStep, dumpSwitch, prefix,
                         OsqpStateX(), OsqpStateY());
    }
    return 0;
}

void V3AlgoDigital::BootWorker(FrameRing* ring, int32_t frameNum, AlgoRunContext& context) {
    // Beyond the gyro path's output frames, the feature window's measurement rebuilds the warp of
    // the frame just before them (V3DigitalData).
    const int64_t lowestWritten =
        static_cast<int64_t>(frameNum) - std::max(m_frameProcess.lookAheadNum, 0) - 1;
    HandRunToWorker(m_pool, m_workerSlot, this, ring, frameNum, lowestWritten, context,
                    m_runContext, &V3AlgoDigital::WorkerTask);
}

void V3AlgoDigital::WorkerTask(void* arg, int32_t /*index*/) {
    AlgoRunContext* context = static_cast<AlgoRunContext*>(arg);
    V3AlgoDigital* algorithm = static_cast<V3AlgoDigital*>(context->algorithm);
    RunCaught(
        "EisAlgoRun",
        [&] {
            // The worker holds the solve role for the run: handed over by the boot, taken back
            // by the next wait.
            algorithm->m_inner->HoldSolveRole();
            algorithm->EisAlgoRun(context->ring, context->frameNum, &context->algoInfo);
        },
        [&] {
            algorithm->m_inner->HoldSolveRole();
            algorithm->DropFailedRun();
        });
}

void V3AlgoDigital::DropFailedRun() {
    m_inner->DropFailedRun();
    osqpStateX.store(kDigitalUnsolved, std::memory_order_relaxed);
    osqpStateY.store(kDigitalUnsolved, std::memory_order_relaxed);
    m_digOutput.clear();
    m_digPinnedX.clear();
    m_digPinnedY.clear();
}

int32_t V3AlgoDigital::EisAlgoRun(FrameRing* ring, int32_t frameNum, const AlgoInfo* algoInfo) {
    if (ring == nullptr || !HoldsRing(*ring) || m_inner->IsInert() || frameNum < 0) {
        return 0;
    }
    const int32_t delay = OutputDelay(algoInfo != nullptr ? algoInfo->delayNum : m_delayNum);
    const bool bypass = StandsOnTripod(ring->Back(frameNum, delay));
    SetOsqpBypass(bypass);
    m_inner->ImuAlgoRun(ring, frameNum, algoInfo);
    if (bypass) {
        return 0;  // the feature path is left as it was
    }
    InitRun(algoInfo);
    m_runFrame = frameNum;
    {
        TimedBlock timer(__func__, __LINE__, "prepareAgloV3Data");
        m_data->prepareAgloV3Data(*ring, m_frameProcess.horizonNum, frameNum);
    }
    {
        TimedBlock timer(__func__, __LINE__, "V3EISexecuteAlgo");
        V3EISexecuteAlgo();
    }
    WriteBackFeaturePath(*ring, frameNum);
    return 0;
}
