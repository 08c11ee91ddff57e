// The smoothing algorithm as the stream core sees it: one object per stream, chosen by the
// algorithm kind, called once per frame. Kinds 1 and 3 hand their solve to the stream's one-worker
// pool when they have one; kind 2 always runs on the caller's thread.
//
// Thread-safety: every operation is called from the core's (caller's) thread. A threaded run reads
// and writes ring entries on the pool worker while the core fills newer entries; the algorithm's
// own lock covers only its window fill and write-back. WaitWorker() joins the run in flight.
#pragma once

#include <cstdint>

#include "algo/AlgoInfo.h"
#include "algo/FrameProcess.h"
#include "data/DumpPrefix.h"
#include "geometry/frame/FrameRing.h"

struct MThreadPool;
class EISAlgo;

// Hand-off record of a threaded run; owned by the core, one per stream. The algorithm stores the
// frame number and itself before booting the worker; the worker reads the ring and AlgoInfo.
struct AlgoRunContext {
    EISAlgo* algorithm = nullptr;
    FrameRing* ring = nullptr;
    AlgoInfo algoInfo{};
    int32_t frameNum = 0;
};

class EISAlgo {
  public:
    EISAlgo() = default;
    EISAlgo(const EISAlgo&) = delete;
    EISAlgo& operator=(const EISAlgo&) = delete;

    // The operations keep the slot order of the algorithm interface: the eight below, then the
    // destructor pair; the kinds append theirs after it.
    // This frame's smoothing parameters; sizes the window.
    virtual int32_t InitRun(const AlgoInfo* algoInfo) = 0;
    // Per-frame entry. `pool` is the core's pool and is not read: the stored pool is used.
    virtual int32_t AlgoRun(FrameRing* ring, int32_t frameNum, const DumpPrefix& dumpPrefix,
                            MThreadPool* pool, AlgoRunContext* context) = 0;
    // False when the constraint builder could not be made (its line is written).
    virtual bool CreateRestriction() = 0;
    virtual void SetFrameProcess(const AlgoDelayConfig& delayConfig) = 0;
    virtual bool IsThreaded() const = 0;
    // Blocks until the pool worker is idle (no run in flight afterwards).
    virtual void WaitWorker() = 0;
    virtual void SetOsqpBypass(bool bypass) = 0;
    // The next run is a first run: no warm start, no pinning.
    virtual void ResetRunCount() = 0;
    virtual ~EISAlgo() = default;

    // Set by the core after construction. The pool is borrowed: its owner waits for the worker and
    // clears it here (SetPool(nullptr)) before destroying it.
    void SetPool(MThreadPool* pool) { m_pool = pool; }
    void SetWorkerSlot(int32_t slot) { m_workerSlot = slot; }
    void SetDelayNum(int32_t delayNum) { m_delayNum = delayNum; }
    MThreadPool* Pool() const { return m_pool; }
    int32_t WorkerSlot() const { return m_workerSlot; }
    int32_t DelayNum() const { return m_delayNum; }

  protected:
    MThreadPool* m_pool = nullptr;
    int32_t m_workerSlot = -1;  // 0: worker 0 of the pool; -1: the caller's thread
    int32_t m_delayNum = 0;
};
