/*
 * Chooses which ring frame a smoothing dump row describes, then appends that row to a CSV file;
 * save_cur_rot reads the ring only once a frame has been picked.
 */
#include "algo/PathDump.h"

#include "common/base/Switches.h"
#include "common/dump/CsvAppend.h"

uint8_t AlgoDumpSwitch() {
    return g_switch.dump.dumpAlgo.load() ? 1 : 0;
}

std::optional<PathDumpPick> PickPathDumpFrame(const FrameRing& ring, int32_t frameNum,
                                              int32_t delayNum, int32_t calStep) {
    // Widened before subtracting so the difference cannot overflow. With delayNum 10, calStep 4
    // and a full ring of more than 6 slots, frames 0 to 5 give nothing, frame 6 picks frame 0 with
    // the header, and frame 7 picks frame 1.
    const int64_t behind = static_cast<int64_t>(delayNum) - calStep;
    if (frameNum < 0 || frameNum < behind || behind >= kFrameRingSize) {
        return std::nullopt;
    }
    // A calStep above delayNum counts as distance 0, so the pick never lies ahead of frameNum.
    const int64_t frame = FrameBack(frameNum, behind > 0 ? behind : 0);
    if (static_cast<size_t>(frame % kFrameRingSize) >= ring.size()) {
        return std::nullopt;
    }
    const bool withHeader = frameNum == 0 || (delayNum >= 1 && frameNum == behind);
    return PathDumpPick{frame, withHeader};
}

int32_t save_cur_rot(const FrameRing& ring, int32_t frameNum, int32_t delayNum, int32_t calStep,
                     int32_t osqpRetStatus, uint8_t dumpSwitch, const char* prefix,
                     bool isOsqpBypass) {
    if (!DumpSwitchOn(dumpSwitch)) {
        return 0;
    }
    const std::optional<PathDumpPick> pick = PickPathDumpFrame(ring, frameNum, delayNum, calStep);
    if (!pick) {
        return 0;
    }
    const frameInfo& frame = ring.At(pick->frame);
    const GyroDataStruct& cur = frame.m_centerGyro;
    const GyroDataStruct& old = frame.m_smoothedCenter;
    // Calling front() on an empty grid is undefined, so such a frame reports 0.
    const double gyroStd = frame.m_gyroGrid.empty() ? 0.0 : frame.m_gyroGrid.front().gyroStd;
    return AppendCsv(__func__, csv_files::kRotOut, prefix, pick->withHeader, [&](CsvAppender& out) {
        out.Line("%d,%lf,%lf,%lf,%lf,%lf,%lf,%d,%d,%f\n", frame.m_frameStruct.frameId, cur.x, cur.y,
                 cur.z, old.x, old.y, old.z, osqpRetStatus, isOsqpBypass ? 1 : 0, gyroStd);
    });
}
