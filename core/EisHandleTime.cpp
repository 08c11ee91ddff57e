// Sample windows of a frame and the exposure-dependent focal length and gyro offset.
#include <cmath>
#include <limits>

#include "common/base/Log.h"
#include "common/bounded/SaturatingCast.h"
#include "core/EisHandle.h"

namespace {

// Below this spread the exposure range of the tuning is taken as a single point.
constexpr double kExpoRangeEpsilon = 0.00001;

// A window bound of a frame at either end of the caller's time range stays at that end instead
// of leaving the 64-bit range (2^63 is the first double above it).
int64_t WindowBound(double time) {
    return eis::SaturatingTrunc<int64_t>(time);
}

}  // namespace

RetCode eisHandle::GetTimeInterval(int32_t frameTime, const TimeIntervalInput& input,
                                   SampleWindow windows[kSampleWindowCount]) {
    const double exposure = input.exposureTime;
    const double directedExposure = static_cast<double>(static_cast<int64_t>(input.exposureTime) *
                                                        static_cast<int64_t>(input.expoDirect));
    const double firstLineMid = static_cast<double>(input.sofFrame) + 0.5 * directedExposure;
    const double firstLineEnd = firstLineMid + 0.5 * exposure;
    const double first =
        firstLineMid - 0.5 * static_cast<double>(frameTime) - 0.5 * exposure - kSampleWindowMargin;
    const double last = firstLineEnd + kSampleWindowMargin +
                        static_cast<double>(input.rollingShutterTime) * kReadoutStretch;
    EIS_LOGD_IF(g_switch.log.dataCheck,
                "tempFirstTimes %lf, tempLastTimes %lf, gyroOffset %d, oisOffset %d, "
                "firstLineMidTime %lf, curFrameFirstLineEndTime %lf, timeIntervalFrameIndex %d",
                first, last, input.gyroOffset, input.oisOffset, firstLineMid, firstLineEnd,
                timeIntervalFrameIndex);
    const auto window = [&](int32_t offset) {
        return SampleWindow{WindowBound(std::floor(first + offset)),
                            WindowBound(std::ceil(last + offset))};
    };
    windows[0] = window(input.gyroOffset);
    windows[1] = window(input.oisOffset);
    for (int k = 2; k < kSampleWindowCount; ++k) {
        windows[k] = windows[0];
    }
    curFrameFirstLineEndTime = firstLineEnd;
    ++timeIntervalFrameIndex;
    return RC_Success;
}

RetCode eisHandle::GetCurrentEISParams(const Config::EISParams& eis, const Config::ExpoParams& expo,
                                       float exposureTime, CurrentEISParams& out) {
    const float lower = expo.expoLower.value;
    const float upper = expo.expoUpper.value;
    float factor = 0.0f;
    if (!(expo.expoThreshold.value >= exposureTime) &&
        !(std::fabs(upper - lower) <= kExpoRangeEpsilon)) {
        factor = (exposureTime - lower) / (upper - lower);
    }
    EIS_LOGD_IF(g_switch.log.eisHandle, "expoFactor: %f", factor);
    out.focalLength = eis.focalLengthLower.value +
                      (eis.focalLengthUpper.value - eis.focalLengthLower.value) * factor;
    out.gyroOffset = eis.gyroOffsetLower.value +
                     (eis.gyroOffsetUpper.value - eis.gyroOffsetLower.value) * factor;
    return RC_Success;
}
