/*
 * Notes each frame number it is run with, then accepts the measured rotation before asking for the
 * frame's warp.
 */
#include "tests/core/ScriptedAlgo.h"

int32_t ScriptedAlgo::AlgoRun(FrameRing* ring, int32_t frameNum, const DumpPrefix& /*dumpPrefix*/,
                              MThreadPool* /*pool*/, AlgoRunContext* /*context*/) {
    runFrames.push_back(frameNum);
    frameInfo& frame = ring->At(frameNum);
    frame.AcceptSmoothedRotation(frame.m_centerGyro);
    frame.CalculateFrameWarp();
    return 0;
}
