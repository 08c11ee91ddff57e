#include "core/FrameDump.h"

#include <algorithm>

#include "common/dump/CsvAppend.h"

namespace {

// The frame's crop as assembled, or an all-zero crop for a record that has none yet.
const CropStruct& CropOf(const frameInfo& frame) {
    static const CropStruct kNoCrop{};
    return frame.m_cropInfo ? frame.m_cropInfo->cropData : kNoCrop;
}

// Grid points the warp result holds in all six lists (all equal for an assembled frame).
size_t GridPointCount(const WarpResult& result) {
    return std::min({result.warpX.size(), result.warpY.size(), result.refX.size(),
                     result.refY.size(), result.diffX.size(), result.diffY.size()});
}

// First counter whose stabilisation matrix is dumped: delayNum less AlgoInfo value 17 (the first
// reserved value, zero from the request), so normally the first frame out of the delay line.
int64_t StabMatrixGate(const AlgoInfo& algoInfo) {
    return static_cast<int64_t>(algoInfo.delayNum) - algoInfo.reserved[0];
}

}  // namespace

int32_t save_frame_data(const frameInfo& frame, int32_t counter, uint8_t dumpSwitch,
                        const char* prefix) {
    if (!DumpSwitchOn(dumpSwitch)) {
        return 0;
    }
    const FrameStruct& timing = frame.m_frameStruct;
    const CropStruct& crop = CropOf(frame);
    const bool header = counter == 0;
    if (AppendCsv(__func__, csv_files::kFrame, prefix, header, [&](CsvAppender& out) {
            out.Line("%d,%lld,%d,%f,%d,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f\n", timing.frameId,
                     static_cast<long long>(timing.frameTime), timing.exposure_us, crop.zoomratio,
                     timing.sensorId, crop.ipefullWidth, crop.ipefullHeight, crop.ipeoutWidth,
                     crop.ipeoutHeight, crop.srcW, crop.srcH, crop.dstW, crop.dstH,
                     crop.sensorfullWidth, crop.sensorfullHeight, crop.sensoroutWidth,
                     crop.sensoroutHeight);
        }) != 0) {
        return 1;
    }
    return AppendCsv(__func__, csv_files::kFrameCalibration, prefix, header, [&](CsvAppender& out) {
        const long long timeNs = static_cast<long long>(timing.frameTime) * 1000;
        out.Line("%d,%llu,%d,%f\n", timing.frameId, static_cast<unsigned long long>(timeNs),
                 timing.exposure_us, crop.zoomratio);
    });
}

int32_t save_ois_center_data(const frameInfo& frame, int32_t counter, uint8_t dumpSwitch,
                             const char* prefix) {
    if (!DumpSwitchOn(dumpSwitch) || frame.oisFlag == 0) {
        return 0;
    }
    const std::vector<double>& center = frame.m_centerOis.data;
    return AppendCsv(__func__, csv_files::kOisCenter, prefix, counter == 0, [&](CsvAppender& out) {
        out.Line("%d,%lf,%lf\n", frame.m_frameStruct.frameId, CsvValueAt(center, 0),
                 CsvValueAt(center, 1));
    });
}

int32_t save_grid_data(const frameInfo& frame, int32_t counter, uint8_t dumpSwitch,
                       const char* prefix) {
    if (!DumpSwitchOn(dumpSwitch)) {
        return 0;
    }
    const WarpResult& warp = frame.m_warpResult;
    const CropStruct& crop = CropOf(frame);
    const float halfW = crop.srcW / 2.0f;
    const float halfH = crop.srcH / 2.0f;
    const int frameId = frame.m_frameStruct.frameId;
    const unsigned long long time = static_cast<unsigned long long>(frame.m_frameStruct.frameTime);
    return AppendCsv(__func__, csv_files::kGrid, prefix, counter == 0, [&](CsvAppender& out) {
        const size_t points = GridPointCount(warp);
        for (size_t i = 0; i < points; ++i) {
            out.Line("%d,%llu,%f,%f,%f,%f,%f,%f\n", frameId, time, warp.warpX[i] - halfW,
                     warp.warpY[i] - halfH, warp.refX[i] - halfW, warp.refY[i] - halfH,
                     warp.diffX[i], warp.diffY[i]);
        }
    });
}

int32_t saveStabMatrix(const frameInfo& frame, int32_t counter, const AlgoInfo& algoInfo,
                       uint8_t dumpSwitch, const char* prefix) {
    if (!DumpSwitchOn(dumpSwitch)) {
        return 0;
    }
    const int64_t gate = StabMatrixGate(algoInfo);
    if (frame.ersFlag == 0 || counter < gate) {
        return 0;
    }
    // The header goes with the first counter dumped (0 only when the gate is 0 or below), so a
    // file never starts without one. The row needs a complete 3 x 3 matrix.
    const std::vector<double>& matrix = frame.m_warpResult.stabMatrix;
    return AppendCsv(__func__, csv_files::kStabMatrix, prefix,
                     counter == std::max<int64_t>(gate, 0), [&](CsvAppender& out) {
                         if (matrix.size() != 9) {
                             return;
                         }
                         out.Line("%d,%lf,%lf,%lf,%lf,%lf,%lf,%lf,%lf,%lf\n",
                                  frame.m_frameStruct.frameId, matrix[0], matrix[1], matrix[2],
                                  matrix[3], matrix[4], matrix[5], matrix[6], matrix[7], matrix[8]);
                     });
}
