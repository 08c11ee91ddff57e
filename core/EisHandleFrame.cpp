// Per-frame operations of the core, in the order the request calls them, the output slot rule
// and the stream stop and restart rules.
#include <cstring>
#include <utility>

#include "common/base/Log.h"
#include "core/EisHandle.h"
#include "core/FrameDump.h"
#include "data/DataKinds.h"
#include "data/SensorDump.h"

namespace {

// Stream type whose stop takes effect only at a solve boundary (every third frame).
constexpr int32_t kStopAtSolveBoundaryStream = 3;
constexpr int32_t kStopPointPeriod = 3;

}  // namespace

int64_t eisHandle::OutputFrame(int32_t inWork) const {
    return FrameBack(inWork, m_stream.delayNum);
}

bool eisHandle::TrackStreamStop(bool isStreamStop, bool& recordStreamStopFlag) {
    if (!isStreamStop && m_previousStreamStop) {
        // Restart: the delay line fills again from frame 0 and the next solve is a first one.
        WaitForAlgorithm();
        m_frameRing.Forget();
        algoIndex = 0;
        recordStreamStopFlag = false;
        if (m_algorithm) {
            m_algorithm->ResetRunCount();
        }
    }
    m_previousStreamStop = isStreamStop;
    const bool stopsAtBoundary = m_stream.streamType == kStopAtSolveBoundaryStream;
    if (isStreamStop && stopsAtBoundary && !recordStreamStopFlag &&
        algoIndex % kStopPointPeriod == 1) {
        recordStreamStopFlag = true;
        // No solve runs on frames of a stopped stream.
        WaitForAlgorithm();
    }
    // Results keep coming, from frames a run in flight may still be writing: the ring waits for
    // it before they are read.
    return stopsAtBoundary ? !recordStreamStopFlag : !isStreamStop;
}

RetCode eisHandle::initFrameControlFlag(const ControlFlags& flags) {
    ControlFlags allowed = flags;
    const bool enabled[] = {fovcEnabled, ldcEnabled, satEnabled, featureEnabled, oisEnabled};
    for (size_t k = 0; k < kErsFlag; ++k) {
        if (!enabled[k]) {
            allowed[k] = 0;
        }
    }
    m_frameRing.Claim(algoIndex).InitialControlFlag(allowed);
    return RC_Success;
}

RetCode eisHandle::getDataInfo(FrameSamples& samples) {
    // Each sample travels in its own shared record, one staged item per kind.
    DataFlow& dataFlow = *m_dataFlow;
    dataFlow.StageSamples(m_gyroRecords.Fill(samples.gyro));
    dataFlow.StageSamples(m_oisRecords.Fill(samples.ois));
    dataFlow.StageSamples(m_featureRecords.Fill(samples.feature));
    dataFlow.StageSamples(m_satRecords.Fill(samples.sat));
    dataFlow.StageSamples(m_fovcRecords.Fill(samples.fovc));
    dataFlow.DispatchSamples();
    return RC_Success;
}

RetCode eisHandle::getFrameDataInfo(const std::shared_ptr<const CropStruct>& crop,
                                    const std::shared_ptr<const FrameStruct>& frame) {
    if (!crop || !frame) {
        return RC_Error;
    }
    frameInfo& slot = m_frameRing.At(algoIndex);
    slot.AcceptSensorData(*m_dataFlow, frame, crop);
    slot.AcceptCropInfo(crop);
    slot.AcceptPadFree();
    slot.AcceptFrameInfo(frame);
    save_frame_data(slot, algoIndex, DataDumpSwitch(), DumpPrefixText(m_dumpPrefix));
    return RC_Success;
}

RetCode eisHandle::setAlgoInfo(const AlgoInfo& algoInfo) {
    m_algoInfo = algoInfo;
    if (std::memcmp(&m_runContext.algoInfo, &algoInfo, sizeof(AlgoInfo)) != 0) {
        // A run in flight reads the context's weights: new ones wait until it is done.
        WaitForAlgorithm();
        m_runContext.algoInfo = algoInfo;
    }
    return RC_Success;
}

RetCode eisHandle::process() {
    frameInfo& slot = m_frameRing.At(algoIndex);
    slot.AcceptGridData(*m_dataFlow);
    save_ois_center_data(slot, algoIndex, DataDumpSwitch(), DumpPrefixText(m_dumpPrefix));
    m_algorithm->AlgoRun(&m_frameRing, algoIndex, m_dumpPrefix, threadPool, &m_runContext);
    return RC_Success;
}

RetCode eisHandle::getOutputWarpInfo() {
    // While the delay line fills, the output is frame 0, which the first solves write back into
    // (their window reaches back to it): the ring waits for a run that may write it. Its warp is
    // computed here when the run deferred it.
    m_frameRing.Observed(OutputFrame(algoIndex)).OutputWarpCorners();
    ++algoIndex;
    return RC_Success;
}

RetCode eisHandle::isFrameNotReady(int32_t& notReady) {
    notReady = m_stream.delayNum >= algoIndex ? 1 : 0;
    return RC_Success;
}

RetCode eisHandle::getSingleFrameInfoByTime() {
    return RC_Success;
}

RetCode eisHandle::getSingleFrameInfo(FrameSummary& summary) {
    const int32_t frameNumber = algoIndex - 1;
    const frameInfo& slot = m_frameRing.Observed(OutputFrame(frameNumber));
    summary = FrameSummary{&slot.m_cornerDiff, &slot.m_warpResult};
    save_grid_data(slot, frameNumber, DataDumpSwitch(), DumpPrefixText(m_dumpPrefix));
    saveStabMatrix(slot, frameNumber, m_algoInfo, DataDumpSwitch(), DumpPrefixText(m_dumpPrefix));
    EIS_LOGD_IF(g_switch.log.eisHandle,
                "eisHandle delayNum [%d], algoIndex [%d], frameId [%d], frameTime [%lld]",
                m_stream.delayNum, frameNumber, slot.m_frameStruct.frameId,
                static_cast<long long>(slot.m_frameStruct.frameTime));
    return RC_Success;
}
