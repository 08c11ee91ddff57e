/*
 * Tests the scalar values of a frame request through two tables of named doubles.
 * CheckRequestValues makes sure that timing, crop and zoom values survive a conversion to a 32-bit
 * integer, and CheckCropSizes that crop widths and heights are at least one pixel. The two
 * complement each other: a zero width passes the first and fails the second, an infinite width the
 * reverse. Both stop at the first bad field and log its name.
 */
#include "api/RequestValueCheck.h"

#include <cmath>
#include <limits>

#include "common/base/Log.h"

namespace {

constexpr const char* kCheck = "CheckCalculateWarpInfoParam";
constexpr double kReadoutMillisToMicros = 1000.0;
// Smallest crop width or height: below one pixel a zoom factor or a pixel pitch derived from the
// crop becomes huge or infinite, and every row time and position after it is meaningless.
constexpr double kMinCropSize = 1.0;

// Conversion to an integer drops the fraction, so the limits are open and one unit wider than the
// type: 2147483647.9 becomes 2147483647 and passes, 2147483648.0 is refused. A double holds both
// limits exactly. The finite test comes first because converting NaN or infinity is undefined.
bool FitsInt32(double value) {
    return std::isfinite(value) &&
           value > static_cast<double>(std::numeric_limits<int32_t>::min()) - 1.0 &&
           value < static_cast<double>(std::numeric_limits<int32_t>::max()) + 1.0;
}

RetCode Refuse(const char* field, double value) {
    EIS_LOGE_IN(kCheck, "%s[%f] is not finite or leaves the 32-bit range", field, value);
    return RC_InvalidArgument;
}

struct NamedValue {
    const char* field;
    double value;  // as it is converted to an integer
};

}  // namespace

RetCode CheckRequestValues(const CalculateWarpInfoParam& p) {
    const CropInfoParam& c = p.cropInfo;
    const NamedValue values[] = {
        {"exposureTime", p.exposureTime},
        {"rollingShutterTime", p.rollingShutterTime * kReadoutMillisToMicros},
        {"baseCropRatio", p.baseCropRatio},
        {"Sensor.srcWidth", c.sensor.srcWidth},
        {"Sensor.srcHeight", c.sensor.srcHeight},
        {"Sensor.dstWidth", c.sensor.dstWidth},
        {"Sensor.dstHeight", c.sensor.dstHeight},
        {"Sensor.offsetX", c.sensor.offsetX},
        {"Sensor.offsetY", c.sensor.offsetY},
        {"ISP.srcWidth", c.isp.srcWidth},
        {"ISP.srcHeight", c.isp.srcHeight},
        {"ISP.dstWidth", c.isp.dstWidth},
        {"ISP.dstHeight", c.isp.dstHeight},
        {"ISP.offsetX", c.isp.offsetX},
        {"ISP.offsetY", c.isp.offsetY},
        {"EIS.srcWidth", c.eis.srcWidth},
        {"EIS.srcHeight", c.eis.srcHeight},
        {"EIS.dstWidth", c.eis.dstWidth},
        {"EIS.dstHeight", c.eis.dstHeight},
        {"EIS.offsetX", c.eis.offsetX},
        {"EIS.offsetY", c.eis.offsetY},
        {"ZoomInfoParam.min", p.zoomInfo.min},
        {"ZoomInfoParam.max", p.zoomInfo.max},
        {"ZoomInfoParam.cur", p.zoomInfo.cur},
        {"ZoomInfoParam.inSensor", p.zoomInfo.inSensor},
    };
    // The table order decides which field is named when several are bad.
    for (const NamedValue& v : values) {
        if (!FitsInt32(v.value)) {
            return Refuse(v.field, v.value);
        }
    }
    return RC_Success;
}

// Takes widths and heights only; offsets are left out, so an offset of zero or below does not
// refuse the frame here.
RetCode CheckCropSizes(const CalculateWarpInfoParam& p) {
    const CropInfoParam& c = p.cropInfo;
    const NamedValue sizes[] = {
        {"Sensor.srcWidth", c.sensor.srcWidth}, {"Sensor.srcHeight", c.sensor.srcHeight},
        {"Sensor.dstWidth", c.sensor.dstWidth}, {"Sensor.dstHeight", c.sensor.dstHeight},
        {"ISP.srcWidth", c.isp.srcWidth},       {"ISP.srcHeight", c.isp.srcHeight},
        {"ISP.dstWidth", c.isp.dstWidth},       {"ISP.dstHeight", c.isp.dstHeight},
        {"EIS.srcWidth", c.eis.srcWidth},       {"EIS.srcHeight", c.eis.srcHeight},
        {"EIS.dstWidth", c.eis.dstWidth},       {"EIS.dstHeight", c.eis.dstHeight},
    };
    // Zero, negative, denormal and tiny sizes alike; NaN fails the comparison too.
    for (const NamedValue& v : sizes) {
        // The negated form matters: NaN makes every ordered comparison false, so writing this as
        // value < kMinCropSize would let NaN through. 1.0 passes, 0.99 is refused.
        if (!(v.value >= kMinCropSize)) {
            EIS_LOGE_IN(kCheck, "%s[%g] is not a crop size of at least 1 px", v.field, v.value);
            return RC_InvalidArgument;
        }
    }
    return RC_Success;
}
