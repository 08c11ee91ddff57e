/*
 * Shrinks a frame's destination window by the zoom the sensor has not already provided, and turns
 * the result into pixel factors. The factors compare dstW and dstH with their original sizes, so
 * the window has to be adjusted first.
 */
#include "geometry/CropStrategies.h"

#include <cmath>

#include "common/base/Log.h"
#include "geometry/DivideGuard.h"

int cropInfoByzoomWithScale::calculateCropResolution(CropStruct& window) {
    const float zoomRatio = cropData.zoomratio;
    const float inSensorZoom = cropData.inSensorZoom;
    float scale = 1.0f;
    // A vanishing ratio (possible above a non-positive in-sensor zoom) would make the window
    // infinite; it scales nothing instead.
    if (zoomRatio > inSensorZoom && std::fabs(zoomRatio) >= kDivideEpsilon) {
        // In-sensor zoom 2 under a zoom ratio of 4 gives 0.5, so a dstW of 1000 becomes 500.
        scale = inSensorZoom / zoomRatio;
    }
    window.dstW *= scale;
    window.dstH *= scale;
    EIS_LOGD_IF(g_switch.log.frameInfo, "CropInfoByzoomWithScale: EISCropInfo.window [%f, %f]",
                window.dstW, window.dstH);
    return 0;
}

int cropInfoByzoomWithScale::calculatePixelFactor(const CropStruct& crop, float& pixelFactorOutX,
                                                  float& pixelFactorOutY) {
    PixelFactorsFromWindow(crop, pixelFactorOutX, pixelFactorOutY);
    return 0;
}
