/*
 * Scales the destination window to offset the change in field of view while the focus motor moves.
 * The fetched focus record yields a factor, the factor scales the window, and the pixel factors
 * are then read off the scaled window, so the calls have to come in that order.
 */
#include "geometry/FovCompensate.h"

#include <cmath>

#include "common/base/Log.h"
#include "data/SampleSource.h"
#include "geometry/DivideGuard.h"

namespace {

constexpr uint32_t kFovcLookupKey = 0;

}  // namespace

FovCompensate::FovCompensate() {
    fovcInfo.maxFactor = 1.0f;
}

int FovCompensate::FetchFovcInfo(const SampleSource& source, int64_t frameTime) {
    // The flag gates the fetch alone; calculateCropResolution scales whatever its value.
    if (flagFovc == 0) {
        return 0;
    }
    // The query works on a copy, so a failed fetch changes nothing but the time stamp.
    FovcInfo query = fovcInfo;
    query.timeStamp = frameTime;
    fovcInfo.timeStamp = frameTime;
    if (source.FetchData(kFovcLookupKey, query) == 0) {
        fovcInfo = query;
    }
    return 0;
}

int FovCompensate::calculateFovcFactor() {
    const double codeSpan = static_cast<double>(fovcInfo.maxCode) - fovcInfo.minCode;
    float g = 1.0f;
    if (std::fabs(codeSpan) >= 1e-6) {
        // With codes 100 to 300 and maxFactor 0.25, endCode 100 gives g = 1.25 and a factor of
        // 0.8, while endCode 300 gives 1 for both.
        g = static_cast<float>(
            (fovcInfo.maxCode - fovcInfo.endCode) * fovcInfo.maxFactor / codeSpan + 1.0);
    }
    m_fovcFactor = 1.0f / EIS_GUARD_DIVISOR(g);
    EIS_LOGD_IF(g_switch.log.frameInfo,
                "m_fovcFactor[%f], maxFactor[%f], maxCode[%f], minCode[%f], endcode[%lf]",
                m_fovcFactor, fovcInfo.maxFactor, fovcInfo.maxCode, fovcInfo.minCode,
                fovcInfo.endCode);
    return 0;
}

int FovCompensate::calculateCropResolution(CropStruct& window) {
    calculateFovcFactor();
    // The window is scaled in place, so a second call on it would compound the factor.
    window.dstW *= m_fovcFactor;
    window.dstH *= m_fovcFactor;
    return 0;
}

int FovCompensate::calculatePixelFactor(const CropStruct& crop, float& pixelFactorOutX,
                                        float& pixelFactorOutY) {
    PixelFactorsFromWindow(crop, pixelFactorOutX, pixelFactorOutY);
    return 0;
}

int FovCompensate::AdjustPadFree() {
    return 0;
}
