// Kind 1 of the smoothing algorithm: the gyro path of the last windowNum frames solved every
// calStep frames, on the stream's pool worker when there is one, and written back into the
// output frames with their warp.
//
// Thread-safety: the public operations are called from the core's thread. A threaded run
// (eisAlgoRun on the worker) reads the window's ring entries and writes the output entries while
// the core fills newer entries; m_lock covers only the window fill and the write-back. At most
// one run is in flight: each boot first waits for the worker, and so does the destructor. The run's
// own state (its path, pins, run count, weights and panning flags) is guarded by the solve role
// (m_solveRole): the worker holds it while a run is in flight, the caller's thread otherwise.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "algo/CompressedColumns.h"
#include "algo/EISAlgo.h"
#include "algo/NdimArray.h"
#include "algo/Optimization.h"
#include "algo/OsqpSolver.h"
#include "algo/Restriction.h"
#include "algo/V3Data.h"
#include "common/base/ThreadSafety.h"
#include "data/GyroDataStruct.h"

class V3Algo : public EISAlgo {
  public:
    V3Algo();
    ~V3Algo() override;

    int32_t InitRun(const AlgoInfo* algoInfo) override EIS_REQUIRES(m_solveRole);
    int32_t AlgoRun(FrameRing* ring, int32_t frameNum, const DumpPrefix& dumpPrefix,
                    MThreadPool* pool, AlgoRunContext* context) override;
    bool CreateRestriction() override;
    // A window of no frame or of more frames than the buffers hold leaves the algorithm inert
    // (one error line): its runs compute nothing and write nothing back.
    void SetFrameProcess(const AlgoDelayConfig& delayConfig) override;
    bool IsThreaded() const override;
    void WaitWorker() override;
    void SetOsqpBypass(bool bypass) override EIS_REQUIRES(m_solveRole) { isOsqpBypass = bypass; }
    // Called once no run is in flight (a restart waits for the worker first).
    void ResetRunCount() override EIS_REQUIRES(m_solveRole) { m_runCount = 0; }

    // One run: window fill, solve, write-back. Runs on the worker when threaded.
    virtual int32_t eisAlgoRun(FrameRing* ring, int32_t frameNum, const AlgoInfo* algoInfo)
        EIS_REQUIRES(m_solveRole);
    virtual int32_t ImuAlgoRun(FrameRing* ring, int32_t frameNum, const AlgoInfo* algoInfo)
        EIS_REQUIRES(m_solveRole);
    // The last run's path into the output frames cur - (n-1-horizonNum) .. cur, with their warp.
    virtual void fillOutputToFrame(FrameRing& ring, int32_t frameNum) EIS_REQUIRES(m_solveRole);
    // 0 on the frames that run.
    virtual int32_t GetPhase(int32_t frameNum) const;

    // One run on the caller's thread, without the lock (kind 3 runs its gyro path this way when
    // it has no worker).
    void RunInline(FrameRing& ring, int32_t frameNum, const AlgoInfo* algoInfo)
        EIS_REQUIRES(m_solveRole);

    // Objective, constraints and solve of the sampled window; keeps the output path and the
    // pinned values for the next run.
    void V3EISexecuteAlgo() EIS_REQUIRES(m_solveRole);
    // Where the previous solution used most of a frame's margin, this run's objective pulls the
    // frame towards the measured path (tuning marginRelaxStart; see MarginRelax.h).
    void RelaxNearMargin(OsqpProblem& problem, const GypArryDataTag& window) const
        EIS_REQUIRES(m_solveRole);
    void StoreOutputPath(const kolm::NdimArray<double>& x) EIS_REQUIRES(m_solveRole);
    void StorePinnedValues(const kolm::NdimArray<double>& x) EIS_REQUIRES(m_solveRole);

    // What is left of a run that threw on the worker: it counts as a failed solve (status
    // unsolved), and its output path and pins are dropped, so the frames it did not reach keep
    // their own rotation and the next run pins nothing.
    void DropFailedRun() EIS_REQUIRES(m_solveRole);

    // The frames a run writes get their warp grids computed at once, not when first read: for a
    // kind whose own runs read the grids of frames the caller may be completing for output.
    // Before the first run.
    void KeepWarpsEager() { m_defersWarps = false; }

    // False when a member could not be allocated.
    bool IsComplete() const;
    bool IsInert() const { return m_inert; }
    int32_t OsqpRetStatus() const { return osqpRetStatus.load(std::memory_order_relaxed); }
    // The thread calling holds the solve role from here on: the worker inside its task, the
    // caller's thread when no run is in flight (no worker, or after WaitWorker).
    void HoldSolveRole() const EIS_ASSERT_CAPABILITY(m_solveRole) {}
    // The solve role, for the annotations of a kind that runs this algorithm inside its own run.
    const ThreadRole& SolveRole() const EIS_RETURN_CAPABILITY(m_solveRole) { return m_solveRole; }

    int32_t RunCount() const EIS_REQUIRES(m_solveRole) { return m_runCount; }
    const EISV3FrameProcess& FrameProcess() const { return m_frameProcess; }
    const std::vector<GyroDataStruct>& OutputPath() const EIS_REQUIRES(m_solveRole) {
        return m_outputPath;
    }
    const std::vector<GyroDataStruct>& PinnedValues() const EIS_REQUIRES(m_solveRole) {
        return m_pinnedValues;
    }
    const V3DATA* Data() const { return m_data.get(); }
    const OsqpSolver* Solver() const { return m_solver.get(); }
    bool PanningRotX() const EIS_REQUIRES(m_solveRole) { return m_panRotX; }
    bool PanningRotY() const EIS_REQUIRES(m_solveRole) { return m_panRotY; }

  protected:
    // With the window data of a derived kind and its largest window, in frames.
    V3Algo(std::shared_ptr<V3DATA> data, int32_t maxWindow);
    // Fresh window data of the derived kind, objective and solver (used by the constructors).
    void ReplaceMembers(std::shared_ptr<V3DATA> data);
    // The run shared by eisAlgoRun and ImuAlgoRun; `function` names the timing lines.
    int32_t RunUnderLock(const char* function, FrameRing* ring, int32_t frameNum,
                         const AlgoInfo* algoInfo) EIS_REQUIRES(m_solveRole);
    // The hand-off waits for the worker before it writes the run copy (m_runContext), then hands
    // the solve role to the worker with the boot: beyond what the analysis follows.
    void BootWorker(FrameRing* ring, int32_t frameNum,
                    AlgoRunContext& context) EIS_NO_THREAD_SAFETY_ANALYSIS;
    // Oldest frame a run for frame `frameNum` writes (before clamping at frame 0).
    int64_t LowestWritten(int32_t frameNum) const;
    static void WorkerTask(void* arg, int32_t index);
    // Divisor of the phase rule: calStep for kind 1, 2 x calStep for kind 2.
    virtual int32_t PhaseStep() const { return m_frameProcess.calStep; }

    // The frame's own constraint rows and raw path sample (smoothing axes), from a window of
    // that one frame. False when the frame lacks the geometry to build them.
    struct FrameMargin {
        CompressedColumns rows;
        kolm::NdimArray<double> bound;
        std::vector<double> raw;
    };
    bool BuildFrameMargin(const frameInfo& frame, FrameMargin& margin) EIS_REQUIRES(m_solveRole);
    // `rotation` for `frame`, moved back inside the frame's own margins where its correction
    // would take the crop corners past them.
    GyroDataStruct InsideMargin(const frameInfo& frame, const GyroDataStruct& rotation)
        EIS_REQUIRES(m_solveRole);
    static GyroDataStruct InsideMargin(const FrameMargin& margin, const GyroDataStruct& rotation);
    // Margin use of `rotation` under the frame's rows (MarginUses).
    static double MarginUse(const FrameMargin& margin, const GyroDataStruct& rotation);
    // Where the margin binds, the output may not move much more than the camera. Over the frames
    // handed out until the next run's write-back (PhaseStep() frames after `lastOut`, the frame
    // `lastOut` back from `cur`, handed out as `handedOut`, which stays),
    // every step of which one end uses at least kStepLimitMarginUse of its margin (or was moved
    // by this) is taken back to the camera's own step plus kStepLimitPx (x and y at the image
    // centre), shared by its two ends when both are still to be handed out; each moved frame
    // stays inside its margin, which wins. Frames of steps where the margin does not bind are
    // left bit for bit.
    void LimitHandedOutSteps(FrameRing& ring, int32_t cur, int32_t lastOut,
                             const GyroDataStruct& handedOut) EIS_REQUIRES(m_solveRole);
    struct StepEnds {
        const FrameMargin* older;
        const FrameMargin* newer;
        double focal;  // pixels per radian at the image centre
    };
    // One step between two consecutive frames' rotations brought within the limit (see
    // LimitHandedOutSteps). True when it was beyond it.
    static bool LimitStep(const StepEnds& ends, GyroDataStruct& older, GyroDataStruct& newer,
                          bool olderFixed);

    // The warp of a frame this run wrote: deferred (most frames are rewritten by later runs
    // before they are handed out) until the last run that writes the frame ends
    // (SettleFinalWarps), or it is read first, unless KeepWarpsEager.
    void WarpWrittenFrame(frameInfo& frame) const;
    // At the end of a run for frame `cur` that wrote frames `oldestWritten` .. `cur`: computes
    // the deferred warps of those the next run (PhaseStep() frames later) will not write again.
    // They are read only after this run, which the ring waits for; a frame the next run does
    // rewrite is warped when it is final or read.
    void SettleFinalWarps(FrameRing& ring, int32_t cur, int64_t oldestWritten) const;

    std::shared_ptr<V3DATA> m_data;
    std::atomic<int32_t> osqpRetStatus{1};  // read by the per-frame dump while a run is in flight
    EISV3FrameProcess m_frameProcess{};
    std::shared_ptr<Optimization> m_optimization;
    std::shared_ptr<Restriction> m_restriction;
    std::shared_ptr<OsqpSolver> m_solver;
    ThreadRole m_solveRole;
    int32_t m_runCount EIS_GUARDED_BY(m_solveRole) = 0;
    bool m_panRotX EIS_GUARDED_BY(m_solveRole) = false;
    bool m_panRotY EIS_GUARDED_BY(m_solveRole) = false;
    bool isOsqpBypass EIS_GUARDED_BY(m_solveRole) = false;
    // Of the last InitRun's record; relaxes only inside (0, 1).
    float m_marginRelaxStart EIS_GUARDED_BY(m_solveRole) = 0.0f;
    std::vector<GyroDataStruct> m_pinnedValues EIS_GUARDED_BY(m_solveRole);
    std::vector<GyroDataStruct> m_outputPath EIS_GUARDED_BY(m_solveRole);
    std::mutex m_lock;

    bool m_inert = true;  // until a usable frame process is set
    bool m_defersWarps = true;
    int32_t m_maxWindow;  // largest windowNum the buffers hold
    // The worker's copy of the core's hand-off record.
    AlgoRunContext m_runContext EIS_GUARDED_BY(m_solveRole);
    V3DATA m_between
        EIS_GUARDED_BY(m_solveRole);  // one-slot window of a single frame's margin rows
};
