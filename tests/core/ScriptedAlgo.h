// A smoothing algorithm that records how the core drives it and, on its solve frames, writes the
// measured centre rotation back as the smoothed one (no stabilisation) with the frame's warp: the
// core's frame sequence without the solver.
#pragma once

#include <vector>

#include "algo/EISAlgo.h"

class ScriptedAlgo : public EISAlgo {
  public:
    int32_t InitRun(const AlgoInfo* /*algoInfo*/) override { return 0; }
    int32_t AlgoRun(FrameRing* ring, int32_t frameNum, const DumpPrefix& dumpPrefix,
                    MThreadPool* pool, AlgoRunContext* context) override;
    bool CreateRestriction() override {
        ++restrictionsMade;
        return true;
    }
    void SetFrameProcess(const AlgoDelayConfig& delayConfig) override { plan = delayConfig; }
    bool IsThreaded() const override { return false; }
    void WaitWorker() override { ++waits; }
    void SetOsqpBypass(bool /*bypass*/) override {}
    void ResetRunCount() override { ++resets; }

    std::vector<int32_t> runFrames;  // frame numbers AlgoRun was called with
    AlgoDelayConfig plan{};
    int restrictionsMade = 0;
    int waits = 0;
    int resets = 0;
};
