// Motion judgement of the gyro processor: tripod, handheld still, trot and panning flags with
// hysteresis, from windowed statistics of the raw angular rates.
#include <algorithm>
#include <cmath>

#include "common/base/Log.h"
#include "data/GyroDataProcess.h"
#include "data/SquaredDeviationSum.h"
#include "data/TimeUnit.h"

namespace {

constexpr int32_t kAxisWindowLen = 90;
constexpr float kPanningChangeThresh = 0.03f;
constexpr int32_t kPanningLag = 20;
// Upper bound of the magnitude window: over a minute of samples at 1 kHz. Every sample walks
// the whole window, so a larger one can only come from a broken configuration.
constexpr int32_t kMaxMagnitudeWindowLen = 1 << 16;

// One hysteresis step: on at the (enterCount + 1)-th consecutive in-range sample, off at the
// (exitCount + 1)-th consecutive out-of-range one. Counters saturate instead of wrapping.
void StepHysteresis(MotionStateRecord& record, bool inRange) {
    int32_t& counter = inRange ? record.enterCounter : record.exitCounter;
    const int32_t needed = inRange ? record.enterCount : record.exitCount;
    const bool reached = counter >= needed;
    if (counter < INT32_MAX) {
        ++counter;
    }
    (inRange ? record.exitCounter : record.enterCounter) = 0;
    if (reached) {
        record.flag = inRange ? 1 : 0;
    }
}

void SetRange(MotionStateRecord& record, float min, float max, float enterFactor, float exitFactor,
              double interval) {
    record.min = min;
    record.max = max;
    record.enterCount = TruncToInt32(enterFactor / interval);
    record.exitCount = TruncToInt32(exitFactor / interval);
}

}  // namespace

int32_t GyroDataProcess::MotionStatusJudge(GyroSample& sample) {
    if (!m_motionEnabled) {
        return 0;  // no usable configuration: the flags stay as delivered (zero)
    }
    PanningStatusJudge(sample);
    StillStatusJudge(sample);
    EIS_LOGD_IF(g_switch.log.dataCheck,
                "Status: Tripod: %d, HandleStatic: %d, Trot: %d, GyroStd: %f", m_tripod.flag,
                m_handleStatic.flag, m_trot.flag, m_gyroStd);
    return 0;
}

int32_t GyroDataProcess::JudgeState(MotionStateRecord& record, float value) {
    StepHysteresis(record, record.min < value && value < record.max);
    return 0;
}

// The counts are part of the motion-state initialisation and log under its name.
constexpr char kMotionOperation[] = "InitMotionStatus";

bool GyroDataProcess::ComputeMotionCounts() {
    const double interval = m_gyroSampleInterval;
    if (!std::isfinite(interval) || interval <= 0.0) {
        EIS_LOGE_IN(kMotionOperation,
                    "GyroDataProcess InitialParam: invalid gyroSampleInterval [%lf] s, motion "
                    "judgement off",
                    interval);
        return false;
    }
    const int32_t windowLen = TruncToInt32(m_motionConfig.motionValueBufMaxFactor / interval);
    if (windowLen < 1 || windowLen > kMaxMagnitudeWindowLen) {
        EIS_LOGE_IN(kMotionOperation,
                    "GyroDataProcess InitialParam: invalid magnitude window length [%d], motion "
                    "judgement off",
                    windowLen);
        return false;
    }
    m_magnitudeWindowLen = windowLen;
    m_magnitudeWindow.resize(static_cast<size_t>(windowLen), 0.0f);

    const MotionStatusValues& c = m_motionConfig;
    SetRange(m_tripod, c.tripodThreshStdMinFactor, c.tripodThreshStdMaxFactor,
             c.tripodCountThreshEnterFactor, c.tripodCountThreshExitFactor, interval);
    SetRange(m_handleStatic, c.handlestaticThreshStdMinFactor, c.handlestaticThreshStdMaxFactor,
             c.handlestaticCountThreshEnterFactor, c.handlestaticCountThreshExitFactor, interval);
    SetRange(m_trot, c.trotThreshStdMinFactor, c.trotThreshStdMaxFactor,
             c.trotCountThreshEnterFactor, c.trotCountThreshExitFactor, interval);
    SetRange(m_panning, c.panningThreshStdMinFactor, c.panningThreshStdMaxFactor,
             c.panningCountThreshEnterFactor, c.panningCountThreshExitFactor, interval);
    return true;
}

int32_t GyroDataProcess::InitMotionStatus() {
    m_gyroSampleInterval = m_gyroSampleInterval / TicksPerSecond(m_timeLevel);
    m_magnitudeSum = 0.0;
    m_axisSum = {0.0, 0.0, 0.0};
    m_axisWindowLen = kAxisWindowLen;
    m_panningChangeThresh = kPanningChangeThresh;
    m_panningLag = kPanningLag;
    m_tripod.flag = 0;
    m_handleStatic.flag = 0;
    m_trot.flag = 0;
    m_panning.flag = 0;

    m_motionEnabled = ComputeMotionCounts();
    if (!m_motionEnabled) {
        return 1;
    }
    for (std::vector<float>& window : m_axisWindow) {
        window.resize(kAxisWindowLen, 0.0f);
    }
    m_panningHistory.resize(kAxisWindowLen, 0.0f);
    return 0;
}

bool GyroDataProcess::WindowReady(const std::vector<float>& window, int32_t windowLen) {
    return windowLen >= 1 && window.size() >= static_cast<size_t>(windowLen);
}

bool GyroDataProcess::UpdateWindowMean(std::vector<float>& window, int32_t windowLen, double& sum,
                                       float& mean, float value) const {
    if (!WindowReady(window, windowLen)) {
        return false;  // not configured: nothing to update
    }
    StoreInWindow(window, windowLen, m_dataCount % windowLen, sum, mean, value);
    return true;
}

void GyroDataProcess::StoreInWindow(std::vector<float>& window, int32_t windowLen, int32_t k,
                                    double& sum, float& mean, float value) const {
    const int32_t c = m_dataCount;
    if (c < windowLen) {
        sum += value;
    } else {
        sum = sum + value - window[k];
    }
    window[k] = value;
    // The mean divides by the full length also while the window fills.
    mean = static_cast<float>(sum / windowLen);
}

int32_t GyroDataProcess::UpdateWindowStats(std::vector<float>& window, int32_t windowLen,
                                           double& sum, float& mean, float& deviation,
                                           float value) {
    if (!UpdateWindowMean(window, windowLen, sum, mean, value)) {
        return 0;
    }
    // The spread is summed in single precision over the filled slots in slot order, around a
    // mean that moves with every sample: an incremental form would round differently.
    const int32_t filled = std::min(m_dataCount + 1, windowLen);
    const float var = SumSquaredDeviations(window.data(), filled, mean);
    deviation = std::sqrt(var / static_cast<float>(windowLen));
    return 0;
}

int32_t GyroDataProcess::StillStatusJudge(GyroSample& sample) {
    const float magnitude = static_cast<float>(std::sqrt(
        sample.gyroX * sample.gyroX + sample.gyroY * sample.gyroY + sample.gyroZ * sample.gyroZ));
    float mean = 0.0f;
    UpdateWindowStats(m_magnitudeWindow, m_magnitudeWindowLen, m_magnitudeSum, mean, m_gyroStd,
                      magnitude);
    JudgeState(m_tripod, m_gyroStd);
    JudgeState(m_handleStatic, m_gyroStd);
    JudgeState(m_trot, m_gyroStd);
    sample.tripodFlag = m_tripod.flag;
    sample.handleStaticFlag = m_handleStatic.flag;
    sample.trotFlag = m_trot.flag;
    sample.gyroStd = m_gyroStd;
    return 0;
}

int32_t GyroDataProcess::PanningStatusJudge(GyroSample& sample) {
    const double rates[3] = {sample.gyroX, sample.gyroY, sample.gyroZ};
    // Panning looks at the axis means alone; their spread is never used.
    float means[3] = {0.0f, 0.0f, 0.0f};
    // The axis windows and the history share their length, so one slot serves all four.
    const int32_t c = m_dataCount;
    const int32_t slot = c % m_axisWindowLen;
    for (int axis = 0; axis < 3; ++axis) {
        if (WindowReady(m_axisWindow[axis], m_axisWindowLen)) {
            StoreInWindow(m_axisWindow[axis], m_axisWindowLen, slot, m_axisSum[axis], means[axis],
                          static_cast<float>(rates[axis]));
        }
    }
    const float h = means[0] * means[0] + means[1] * means[1] + means[2] * means[2];
    m_panningHistory[slot] = h;
    int32_t lagged = slot - std::min(m_panningLag, c);
    if (lagged < 0) {
        lagged += m_axisWindowLen;
    }
    const float earlier = m_panningHistory[lagged];
    const bool inRange =
        m_panning.min < h && h < m_panning.max && std::fabs(h - earlier) > m_panningChangeThresh;
    StepHysteresis(m_panning, inRange);
    sample.panningFlag = m_panning.flag;
    return 0;
}
