#include "config/CaliConversion.h"

#include <cmath>
#include <limits>

#include "common/base/Log.h"

namespace Config {
namespace {

constexpr float kMinWidth = 0.000001f;

bool IsUsableDivisor(float value) {
    return std::fabs(value) >= kMinWidth;
}

// Integer shown in the divide-by-zero line; saturates instead of overflowing.
int ShownAsInt(float value) {
    if (!(std::fabs(value) < static_cast<float>(std::numeric_limits<int>::max()))) {
        return std::isnan(value) ? 0
                                 : (value < 0 ? std::numeric_limits<int>::min()
                                              : std::numeric_limits<int>::max());
    }
    return static_cast<int>(value);
}

struct ReadoutChange {
    bool valid;
    float ratio;  // corrected readout time over the reported one
    float delta;  // change of the half readout time
};

// A current width of (nearly) zero is replaced by the default width. When the divisor is still
// unusable (a zero default width or height) no correction is made rather than one that would
// fill the offsets with infinities.
ReadoutChange ComputeReadoutChange(const CaliConversionInfo& info, const char* function) {
    float width = info.curWidth;
    if (!IsUsableDivisor(width)) {
        EIS_LOG_FN(::eis::platform::kLogError, EIS_TAG_ALGO, function,
                   "Error: Divide Zero! Instead of %d", ShownAsInt(info.defaultWidth));
        width = info.defaultWidth;
    }
    const float divisor = width * info.defaultHeight;
    if (!IsUsableDivisor(divisor) || !std::isfinite(divisor)) {
        EIS_LOG_FN(::eis::platform::kLogError, EIS_TAG_ALGO, function,
                   "Error: Divide Zero! defaultWidth[%f] defaultHeight[%f], no correction",
                   static_cast<double>(info.defaultWidth), static_cast<double>(info.defaultHeight));
        return {false, 1.0f, 0.0f};
    }
    const float ratio = (info.defaultWidth * info.curHeight) / divisor;
    const float half = 0.5f * info.rollingShutterTime;
    return {true, ratio, std::fma(-ratio, half, half)};
}

float Shifted(float value, double shift) {
    return static_cast<float>(shift + static_cast<double>(value));
}

}  // namespace

void CaliEISParamsConversion(CaliConversionInfo& info, EISParams& params) {
    const ReadoutChange change = ComputeReadoutChange(info, __func__);
    if (!change.valid) {
        return;
    }
    const double shift = static_cast<double>(change.delta) * 1000.0;
    params.gyroOffsetLower.value = Shifted(params.gyroOffsetLower.value, shift);
    params.gyroOffsetUpper.value = Shifted(params.gyroOffsetUpper.value, shift);
    info.rollingShutterTime = change.ratio * info.rollingShutterTime;
}

void CaliOISParamsConversion(const CaliConversionInfo& info, OISSensorParams& params) {
    const ReadoutChange change = ComputeReadoutChange(info, __func__);
    if (!change.valid) {
        return;
    }
    params.offsetTime.value = static_cast<float>(std::fma(
        static_cast<double>(change.delta), 1000.0, static_cast<double>(params.offsetTime.value)));
}

}  // namespace Config
