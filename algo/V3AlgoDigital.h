// Kind 3 of the smoothing algorithm: the gyro path of kind 1 (its inner algorithm), then a
// feature-based translation path: the residual displacement of matched feature points, once
// both images are stabilised by the gyro path, accumulated into a per-frame path in x and y,
// smoothed per axis within the frames' margins and written into the output frames' warp as one
// translation per grid row. A per-frame reduce factor fades the translation out while the camera
// pans or the exposure is short; a tripod frame at the output position skips the feature step.
//
// Thread-safety: the public operations are called from the core's thread. A threaded run
// (EisAlgoRun on the worker) runs the inner gyro run under the inner algorithm's lock, then the
// feature step without a lock of its own: it reads and writes only window frames, which the core
// does not touch while the run is in flight. The flags and statuses that the per-frame dump reads
// while a run is in flight are atomics. At most one run is in flight; the destructor waits. The
// run's own state is guarded by the inner algorithm's solve role: the thread running the feature
// step runs the gyro path too.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "algo/EISAlgo.h"
#include "algo/NdimArray.h"
#include "algo/OptimizationDigital.h"
#include "algo/OsqpSolverDigital.h"
#include "algo/RestrictionDigital.h"
#include "algo/V3Algo.h"
#include "algo/V3DigitalData.h"
#include "geometry/Point2.h"

// Range of the reduce counter: 0 keeps the whole feature correction, 15 none of it.
constexpr int32_t kMaxReduceCount = 15;

class V3AlgoDigital : public EISAlgo {
  public:
    V3AlgoDigital();
    ~V3AlgoDigital() override;

    // The feature path's weights and window (the gyro path's are the inner algorithm's).
    int32_t InitRun(const AlgoInfo* algoInfo) override;
    int32_t AlgoRun(FrameRing* ring, int32_t frameNum, const DumpPrefix& dumpPrefix,
                    MThreadPool* pool, AlgoRunContext* context) override;
    bool CreateRestriction() override;
    void SetFrameProcess(const AlgoDelayConfig& delayConfig) override;
    bool IsThreaded() const override;
    void WaitWorker() override;
    void SetOsqpBypass(bool bypass) override EIS_REQUIRES(m_inner->SolveRole());
    // Makes the next gyro and feature runs first runs; the reduce counter is kept. Called once
    // no run is in flight.
    void ResetRunCount() override EIS_REQUIRES(m_inner->SolveRole());

    // The worker's run: the gyro run of the inner algorithm, then, unless the output frame
    // stands on a tripod, the feature window, its two solves and the write-back.
    virtual int32_t EisAlgoRun(FrameRing* ring, int32_t frameNum, const AlgoInfo* algoInfo)
        EIS_REQUIRES(m_inner->SolveRole());
    // The reduce factor of the three frames lookAheadNum - calStep + 1 .. - 1 frames before
    // `frameNum`, moving the counter one step per frame (up while panning or under-exposed).
    virtual void DigReduceSmooth(FrameRing& ring, int32_t frameNum)
        EIS_REQUIRES(m_inner->SolveRole());

    // The two feature solves of the sampled window; keeps the output pairs and the pinned values.
    void V3EISexecuteAlgo() EIS_REQUIRES(m_inner->SolveRole());
    // The smoothed translation into the output frames, their row offsets and warp grid.
    void WriteBackFeaturePath(FrameRing& ring, int32_t frameNum) EIS_REQUIRES(m_inner->SolveRole());

    // What is left of a run that threw on the worker: both paths count as failed solves and
    // their output and pins are dropped (the gyro path's as in V3Algo, the feature path keeps
    // the measured one).
    void DropFailedRun() EIS_REQUIRES(m_inner->SolveRole());

    // False when a member could not be allocated.
    bool IsComplete() const;
    const V3Algo& Inner() const { return *m_inner; }
    bool OsqpBypass() const { return isOsqpBypass.load(std::memory_order_relaxed); }
    int32_t OsqpStateX() const { return osqpStateX.load(std::memory_order_relaxed); }
    int32_t OsqpStateY() const { return osqpStateY.load(std::memory_order_relaxed); }
    int32_t RunCount() const EIS_REQUIRES(m_inner->SolveRole()) { return m_runCount; }
    int32_t ReduceCount() const EIS_REQUIRES(m_inner->SolveRole()) { return m_reduceCount; }
    const std::vector<Point2d>& DigOutput() const EIS_REQUIRES(m_inner->SolveRole()) {
        return m_digOutput;
    }
    const std::vector<double>& DigPinned(DigitalAxis axis) const
        EIS_REQUIRES(m_inner->SolveRole()) {
        return axis == kDigitalX ? m_digPinnedX : m_digPinnedY;
    }
    const V3DigitalData& Data() const { return *m_data; }

  private:
    // As V3Algo::BootWorker: the hand-off waits for the worker before it writes the run copy.
    void BootWorker(FrameRing* ring, int32_t frameNum,
                    AlgoRunContext& context) EIS_NO_THREAD_SAFETY_ANALYSIS;
    static void WorkerTask(void* arg, int32_t index);
    // The path of an axis whose feature solve failed: the last solved (or continued) path, moved
    // on by the frames since its run and kept within this window's margins (`margins`, the
    // axis's inequality rows), so the output goes on from where it was instead of jumping back
    // to the measured path by the whole feature correction. The measured path on a first run or
    // when the last path does not reach this window.
    kolm::NdimArray<double> ContinuedPath(DigitalAxis axis, const ConstraintsMatrix& margins) const
        EIS_REQUIRES(m_inner->SolveRole());
    void StorePinned(const kolm::NdimArray<double>& x, std::vector<double>& pinned) const
        EIS_REQUIRES(m_inner->SolveRole());

    std::atomic<bool> isOsqpBypass{false};  // tripod flag of the current run
    std::atomic<int32_t> osqpStateX{0};     // statuses of the last feature solves; 0 before any
    std::atomic<int32_t> osqpStateY{0};
    EISV3FrameProcess m_frameProcess{};
    std::shared_ptr<V3DigitalData> m_data;
    std::shared_ptr<OptimizationDigital> m_optimization;
    std::shared_ptr<RestrictionDigital> m_restriction;
    std::shared_ptr<OsqpSolverDigital> m_solver;
    std::shared_ptr<V3Algo> m_inner;  // the gyro path
    // The run's own state.
    int32_t m_runCount EIS_GUARDED_BY(m_inner->SolveRole()) = 0;  // feature runs since start/reset
    std::vector<double> m_digPinnedX EIS_GUARDED_BY(m_inner->SolveRole());  // pinned next solve
    std::vector<double> m_digPinnedY EIS_GUARDED_BY(m_inner->SolveRole());
    // Solved translation per output slot, oldest first.
    std::vector<Point2d> m_digOutput EIS_GUARDED_BY(m_inner->SolveRole());
    int32_t m_reduceCount EIS_GUARDED_BY(m_inner->SolveRole()) = 0;  // 0 .. kMaxReduceCount
    // The last run's path per axis (n values), the frame of that run and of the run in progress.
    std::vector<double> m_lastPath[kDigitalAxes] EIS_GUARDED_BY(m_inner->SolveRole());
    int32_t m_lastPathFrame EIS_GUARDED_BY(m_inner->SolveRole()) = -1;
    int32_t m_runFrame EIS_GUARDED_BY(m_inner->SolveRole()) = -1;

    // The worker's copy of the core's hand-off record.
    AlgoRunContext m_runContext EIS_GUARDED_BY(m_inner->SolveRole());
};
