// Lifecycle, the per-frame driver and the run of the gyro-path algorithm. The solve is in
// V3AlgoSolve.cpp, the write-back into frames in V3AlgoOutput.cpp.
#include "algo/V3Algo.h"

#include <algorithm>

#include "common/base/FallibleNew.h"

#include "algo/PathDump.h"
#include "algo/WorkerHandOff.h"
#include "common/base/Log.h"
#include "common/base/RetCode.h"
#include "common/base/TimedBlock.h"
#include "common/dump/CsvAppend.h"
#include "common/thread/mthread/MThread.h"

namespace {

template <typename T>
std::shared_ptr<T> MakeMember() {
    T* raw = eis::NewOrNull<T>();
    return raw == nullptr ? nullptr : std::shared_ptr<T>(raw);
}

}  // namespace

V3Algo::V3Algo() : V3Algo(MakeMember<V3DATA>(), kSolverCapacity / 3) {}

V3Algo::V3Algo(std::shared_ptr<V3DATA> data, int32_t maxWindow) : m_maxWindow(maxWindow) {
    ReplaceMembers(std::move(data));
}

V3Algo::~V3Algo() {
    // A run in flight still uses this object.
    WaitWorker();
}

void V3Algo::ReplaceMembers(std::shared_ptr<V3DATA> data) {
    m_data = std::move(data);
    m_optimization = MakeMember<Optimization>();
    m_solver = MakeMember<OsqpSolver>();
}

// m_restriction is not tested, because CreateRestriction fills it separately from the constructor.
// The run methods dereference these members without a check, so this must hold before the first
// run.
bool V3Algo::IsComplete() const {
    return m_data && m_optimization && m_solver;
}

int32_t V3Algo::InitRun(const AlgoInfo* algoInfo) {
    m_optimization->SetParams(algoInfo);
    if (algoInfo != nullptr) {
        m_marginRelaxStart = algoInfo->marginRelaxStart;
    }
    m_data->InitWindow(m_delayNum, m_frameProcess.windowNum);
    return 0;
}

bool V3Algo::CreateRestriction() {
    std::shared_ptr<Restriction> restriction = MakeMember<Restriction>();
    if (restriction == nullptr) {
        EIS_LOGE("CreateRestriction failed, ret[%s]\n", RetCodeToString(RC_OutOfMemory));
        return false;
    }
    m_restriction = std::move(restriction);
    return true;
}

void V3Algo::SetFrameProcess(const AlgoDelayConfig& delayConfig) {
    m_delayNum = delayConfig.delayNum;
    m_frameProcess = delayConfig.FrameProcess();
    const int32_t n = m_frameProcess.windowNum;
    // Worked out afresh on each call, so a later usable window lifts the inert state. The delay
    // and frame process are stored either way.
    m_inert = n < 1 || n > m_maxWindow;
    if (m_inert) {
        EIS_LOGE("windowNum[%d] outside 1..%d: the algorithm stays inert\n", n, m_maxWindow);
    }
}

bool V3Algo::IsThreaded() const {
    return m_frameProcess.calStep >= 1 && m_pool != nullptr && m_workerSlot == 0;
}

// Does nothing without a pool or with a slot outside it, so the destructor and the dump path can
// call it unconditionally.
void V3Algo::WaitWorker() {
    if (m_pool != nullptr && m_workerSlot >= 0 && m_workerSlot < m_pool->threadNum) {
        MThreadWait(m_pool, m_workerSlot);
    }
}

int32_t V3Algo::AlgoRun(FrameRing* ring, int32_t frameNum, const DumpPrefix& dumpPrefix,
                        MThreadPool* /*pool*/, AlgoRunContext* context) {
    const bool threaded = IsThreaded();
    const int32_t phase = GetPhase(frameNum);
    if (phase == 0 && !m_inert && ring != nullptr) {
        if (threaded && context != nullptr) {
            BootWorker(ring, frameNum, *context);
        } else {
            // No run is ever handed out without the worker and a hand-off record: this one is the
            // caller's.
            HoldSolveRole();
            RunInline(*ring, frameNum, context != nullptr ? &context->algoInfo : nullptr);
        }
    }
    const uint8_t dumpSwitch = AlgoDumpSwitch();
    if (ring != nullptr && DumpSwitchOn(dumpSwitch)) {
        // The run just handed over writes smoothed rotations back into the frame the dump reads:
        // the row waits for it, so it holds the run's result and no frame is read while written.
        ring->SettleRun();
        HoldSolveRole();  // every run is handed out through the ring, which waited for it
        save_cur_rot(*ring, frameNum, m_delayNum, m_frameProcess.calStep, OsqpRetStatus(),
                     dumpSwitch, DumpPrefixText(dumpPrefix), isOsqpBypass);
    }
    return 0;
}

// The steps of AlgoRun below name AlgoRun in their timing lines.
void V3Algo::RunInline(FrameRing& ring, int32_t frameNum, const AlgoInfo* algoInfo) {
    // InitRun comes first because it sets up the window that the next step fills from the ring.
    InitRun(algoInfo);
    {
        TimedBlock timer("AlgoRun", __LINE__, "prepareAgloV3Data");
        m_data->prepareAgloV3Data(ring, frameNum);
    }
    V3EISexecuteAlgo();
    fillOutputToFrame(ring, frameNum);
}

void V3Algo::BootWorker(FrameRing* ring, int32_t frameNum, AlgoRunContext& context) {
    HandRunToWorker(m_pool, m_workerSlot, this, ring, frameNum, LowestWritten(frameNum), context,
                    m_runContext, &V3Algo::WorkerTask);
}

int64_t V3Algo::LowestWritten(int32_t frameNum) const {
    // The output path and the step limit reach lookAheadNum frames back (fillOutputToFrame).
    return static_cast<int64_t>(frameNum) - std::max(m_frameProcess.lookAheadNum, 0);
}

void V3Algo::WorkerTask(void* arg, int32_t /*index*/) {
    AlgoRunContext* context = static_cast<AlgoRunContext*>(arg);
    V3Algo* algorithm = static_cast<V3Algo*>(context->algorithm);
    // The worker holds the solve role for the run: handed over by the boot, taken back by the
    // next wait.
    RunCaught(
        "eisAlgoRun",
        [&] {
            algorithm->HoldSolveRole();
            algorithm->eisAlgoRun(context->ring, context->frameNum, &context->algoInfo);
        },
        [&] {
            algorithm->HoldSolveRole();
            algorithm->DropFailedRun();
        });
}

void V3Algo::DropFailedRun() {
    osqpRetStatus.store(OSQP_UNSOLVED, std::memory_order_relaxed);
    m_outputPath.clear();
    m_pinnedValues.clear();
}

int32_t V3Algo::eisAlgoRun(FrameRing* ring, int32_t frameNum, const AlgoInfo* algoInfo) {
    return RunUnderLock(__func__, ring, frameNum, algoInfo);
}

int32_t V3Algo::ImuAlgoRun(FrameRing* ring, int32_t frameNum, const AlgoInfo* algoInfo) {
    return RunUnderLock(__func__, ring, frameNum, algoInfo);
}

// The lock is taken twice, around the ring read and the ring write, and released for the solve,
// which takes no ring and works from the members.
int32_t V3Algo::RunUnderLock(const char* function, FrameRing* ring, int32_t frameNum,
                             const AlgoInfo* algoInfo) {
    // Tested again because a run can start without AlgoRun, as when the digital algorithm calls
    // ImuAlgoRun. A skipped run returns 0, just like a completed one.
    if (ring == nullptr || m_inert) {
        return 0;
    }
    InitRun(algoInfo);
    {
        TimedBlock timer(function, __LINE__, "prepareAgloV3Data");
        // Taken after the timer starts, so the timed block also covers any wait for the lock.
        std::lock_guard<std::mutex> lock(m_lock);
        m_data->prepareAgloV3Data(*ring, frameNum);
    }
    {
        TimedBlock timer(function, __LINE__, "V3EISexecuteAlgo");
        V3EISexecuteAlgo();
    }
    TimedBlock timer(function, __LINE__, "fillOutputToFrame");
    std::lock_guard<std::mutex> lock(m_lock);
    fillOutputToFrame(*ring, frameNum);
    return 0;
}
