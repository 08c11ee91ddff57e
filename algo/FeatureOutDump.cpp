/*
 * Appends one CSV row for the frame that PickPathDumpFrame selects, and returns 0 without writing
 * when the dump is off, there is no delay or no frame is picked.
 */
#include "algo/FeatureOutDump.h"

#include "algo/PathDump.h"
#include "common/dump/CsvAppend.h"
#include "geometry/FeatureInfo.h"

int32_t save_feature_out(const FrameRing& ring, int32_t frameNum, int32_t delayNum, int32_t calStep,
                         uint8_t dumpSwitch, const char* prefix, int32_t osqpStateX,
                         int32_t osqpStateY) {
    if (!DumpSwitchOn(dumpSwitch) || delayNum < 1) {
        return 0;
    }
    const std::optional<PathDumpPick> pick = PickPathDumpFrame(ring, frameNum, delayNum, calStep);
    if (!pick) {
        return 0;
    }
    const frameInfo& frame = ring.At(pick->frame);
    // A frame without feature data still gets its row, filled from this default-constructed
    // record.
    static const FeatureInfo kNoFeatures;
    const FeatureInfo& feature = frame.m_featureInfo ? *frame.m_featureInfo : kNoFeatures;
    return AppendCsv(
        __func__, csv_files::kFeatureOut, prefix, pick->withHeader, [&](CsvAppender& out) {
            // The format's ten conversions must stay in step with the ten arguments; the panning
            // flags are reduced to 0 or 1.
            out.Line("%d,%lf,%lf,%lf,%lf,%f,%d,%d,%d,%d\n", frame.m_frameStruct.frameId,
                     feature.featPathX, feature.featPathY, feature.digPathX, feature.digPathY,
                     feature.digReduceFactor, frame.m_isPannningRotX != 0 ? 1 : 0,
                     frame.m_isPannningRotY != 0 ? 1 : 0, osqpStateX, osqpStateY);
        });
}
