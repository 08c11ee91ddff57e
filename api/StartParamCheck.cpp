/*
 * Judges a caller's start record and, if it passes, writes it to the log. CheckStartAlgoParam
 * drives the helpers from the cheapest fact to the most dependent one: null pointers, then element
 * sizes, then array lengths, and only then the printers, which index the arrays by those lengths.
 * The first failing step logs its values and ends the check. The record is only read and no state
 * is kept between calls, so the result depends on the record alone.
 */
#include "api/StartParamCheck.h"

#include "api/CountBounds.h"
#include "common/base/Log.h"

namespace {

// Every line of the check names the check, whichever helper writes it.
constexpr const char* kCheck = "CheckStartAlgoParam";

using ulong = unsigned long;

// Tests pointers only, so an empty string passes here. All six paths are demanded, although
// ParseTuningFiles opens just eisAlgo and eisPQParameter, so a caller must supply a path for each
// camera slot as well.
bool AnyPathNull(const EISTNRStartParam& p) {
    return p.eisAlgo == nullptr || p.eisPQParameter == nullptr || p.mainCameraTNR == nullptr ||
           p.wideCameraTNR == nullptr || p.teleCameraTNR == nullptr ||
           p.superTeleCameraTNR == nullptr;
}

// The accelerometer array is not among them: its refusal has a line of its own.
bool AnySensorArrayNull(const EISTNRStartParam& p) {
    // The lengths play no part in this test: a null array is refused even if its length is 0, and
    // the caller then sees RC_NullPointer rather than the RC_InvalidArgument of an empty array.
    return p.camSensorConfig == nullptr || p.oisSensorConfig == nullptr ||
           p.gyroSensorConfig == nullptr || p.laserSensorConfig == nullptr;
}

// Indexing such as p.camSensorConfig[i] steps by the size known to this build. If the caller's
// element were 40 bytes and ours 48, element 1 would be read 8 bytes too far, so both sides must
// agree exactly; a larger element is refused just like a smaller one.
bool AnyElementSizeWrong(const EISTNRStartParam& p) {
    return p.camSensorConfigStructSize != sizeof(CameraSensorConfig) ||
           p.oisSensorConfigStructSize != sizeof(OISSensorConfig) ||
           p.gyrosSensorConfigStructSize != sizeof(GyroSensorConfig) ||
           p.accSensorConfigStructSize != sizeof(AccSensorConfig) ||
           p.laserSensorConfigStructSize != sizeof(LaserSensorConfig);
}

// One zero length is enough to refuse the record. A caller whose device lacks one of these sensors
// therefore still has to pass an entry for it.
bool AnyArrayEmpty(const EISTNRStartParam& p) {
    return p.camSensorConfigArrayLen == 0 || p.oisSensorConfigArrayLen == 0 ||
           p.gyroSensorConfigArrayLen == 0 || p.accSensorConfigArrayLen == 0 ||
           p.laserSensorConfigArrayLen == 0;
}

// Handing a null pointer to a %s conversion is undefined behaviour, so a printable text takes its
// place. CheckStartAlgoParam has already refused null paths when this runs; the substitution keeps
// the printer usable without that order.
const char* PathText(const char* path) {
    return path != nullptr ? path : "(null)";
}

// Covers the fields held in the record itself and the path strings. The strings are followed to
// their terminator, so each path must be a properly ended C string.
void PrintStreamConfig(const EISTNRStartParam& p) {
    EIS_LOGD_FLOW_IN(kCheck, "algoType[%d]", p.algoType);
    EIS_LOGD_FLOW_IN(kCheck,
                     "EISAlgoConfig: imageDelayCount[%lu] isWarpInSubThread[%d] eisSmoothKind[%d] "
                     "isDistortionCorrectEnable[%d]",
                     static_cast<ulong>(p.eisAlgoConfig.imageDelayCount),
                     p.eisAlgoConfig.isWarpInSubThread, p.eisAlgoConfig.eisSmoothKind,
                     p.eisAlgoConfig.isDistortionCorrectEnable);
    EIS_LOGD_FLOW_IN(kCheck, "TNRAlgoConfig: isFeatureMatchEnable[%d] filterWay[%d]",
                     p.tnrAlgoConfig.isFeatureMatchEnable, p.tnrAlgoConfig.filterWay);
    EIS_LOGD_FLOW_IN(kCheck,
                     "eisAlgo[%s] eisPQParameter[%s] mainCameraTNR[%s] wideCameraTNR[%s] "
                     "teleCameraTNR[%s] superTeleCameraTNR[%s]",
                     PathText(p.eisAlgo), PathText(p.eisPQParameter), PathText(p.mainCameraTNR),
                     PathText(p.wideCameraTNR), PathText(p.teleCameraTNR),
                     PathText(p.superTeleCameraTNR));
    EIS_LOGD_FLOW_IN(kCheck, "curCamPos[%d] curCamIndex[%d] imageColorSpace[%d]", p.curCamPos,
                     p.curCamIndex, p.imageColorSpace);
    EIS_LOGD_FLOW_IN(kCheck,
                     "ImageInOutSize: srcWidth[%d] srcHeight[%d] dstWidth[%d] dstHeight[%d]",
                     p.imageInOutSize.srcWidth, p.imageInOutSize.srcHeight,
                     p.imageInOutSize.dstWidth, p.imageInOutSize.dstHeight);
}

// The loops trust the pointers, element sizes and lengths completely. They may run only after all
// the refusals in CheckStartAlgoParam, or a bad length would send them past the end of an array.
void PrintSensorArrays(const EISTNRStartParam& p) {
    EIS_LOGD_FLOW_IN(kCheck, "camSensorConfigArrayLen[%lu]",
                     static_cast<ulong>(p.camSensorConfigArrayLen));
    for (uint64_t i = 0; i < p.camSensorConfigArrayLen; ++i) {
        const CameraSensorConfig& c = p.camSensorConfig[i];
        EIS_LOGD_FLOW_IN(kCheck,
                         "CameraSensorConfig: cameraPosition[%d] cameraIndex[%d] lensType[%d] "
                         "sensorWidth[%d] sensorHeight[%d] minZoomRate[%.5f] baseZoomRate[%.5f] "
                         "maxZoomRate[%.5f]",
                         c.cameraPosition, c.cameraIndex, c.lensType, c.sensorWidth, c.sensorHeight,
                         c.minZoomRate, c.baseZoomRate, c.maxZoomRate);
    }
    EIS_LOGD_FLOW_IN(kCheck, "oisSensorConfigArrayLen[%lu]",
                     static_cast<ulong>(p.oisSensorConfigArrayLen));
    for (uint64_t i = 0; i < p.oisSensorConfigArrayLen; ++i) {
        const OISSensorConfig& o = p.oisSensorConfig[i];
        EIS_LOGD_FLOW_IN(kCheck,
                         "OISSensorConfig: driveric[%d] cameraPosition[%d] cameraIndex[%d] "
                         "sampleInterval[%.5f] oisIndexMaxPeriod[%lu]",
                         o.driveric, o.cameraPosition, o.cameraIndex, o.sampleInterval,
                         static_cast<ulong>(o.oisIndexMaxPeriod));
    }
    EIS_LOGD_FLOW_IN(kCheck, "gyroSensorConfigArrayLen[%lu]",
                     static_cast<ulong>(p.gyroSensorConfigArrayLen));
    // Every gyro, accelerometer and laser entry is printed, though CopyStartConfig later keeps
    // only element 0 of each. An entry seen in the log is therefore not proof that the stream uses
    // it.
    for (uint64_t i = 0; i < p.gyroSensorConfigArrayLen; ++i) {
        const GyroSensorConfig& g = p.gyroSensorConfig[i];
        EIS_LOGD_FLOW_IN(kCheck, "GyroSensorConfig: gyroType[%d] sampleInterval[%.5f]", g.gyroType,
                         g.sampleInterval);
    }
    EIS_LOGD_FLOW_IN(kCheck, "accSensorConfigArrayLen[%lu]",
                     static_cast<ulong>(p.accSensorConfigArrayLen));
    for (uint64_t i = 0; i < p.accSensorConfigArrayLen; ++i) {
        const AccSensorConfig& a = p.accSensorConfig[i];
        EIS_LOGD_FLOW_IN(kCheck,
                         "AccSensorConfig: accType[%d] offsetTime[%.5f] sampleInterval[%.5f]",
                         a.accType, a.offsetTime, a.sampleInterval);
    }
    EIS_LOGD_FLOW_IN(kCheck, "laserSensorConfigArrayLen[%lu]",
                     static_cast<ulong>(p.laserSensorConfigArrayLen));
    for (uint64_t i = 0; i < p.laserSensorConfigArrayLen; ++i) {
        const LaserSensorConfig& l = p.laserSensorConfig[i];
        EIS_LOGD_FLOW_IN(kCheck, "LaserSensorConfig: laserType[%d] delayTime[%.5f]", l.laserType,
                         l.delayTime);
    }
    EIS_LOGD_FLOW_IN(kCheck, "isSmartTrackingMode[%d]", p.isSmartTrackingMode);
    EIS_LOGD_FLOW_IN(kCheck, "cameraScene[%d]", p.cameraScene);
    EIS_LOGD_FLOW_IN(kCheck, "resolutionType[%d]", p.resolutionType);
}

}  // namespace

// Null pointers give RC_NullPointer, wrong sizes and empty arrays give RC_InvalidArgument, and a
// refusal by CheckDeviceArrayLengths keeps its own code. Only the first problem is reported: a
// record with a null wideCameraTNR and a wrong element size returns RC_NullPointer and logs just
// the paths.
RetCode CheckStartAlgoParam(const EISTNRStartParam* param) {
    if (param == nullptr) {
        EIS_LOGE_IN(kCheck, "param[%p]", static_cast<const void*>(param));
        return RC_NullPointer;
    }
    const EISTNRStartParam& p = *param;
    if (AnyPathNull(p)) {
        // All six pointers go into one line, so the log shows which of them were null without a
        // separate test for each.
        EIS_LOGE_IN(kCheck,
                    "eisAlgo[%p] eisPQParameter[%p] mainCameraTNR[%p] wideCameraTNR[%p] "
                    "teleCameraTNR[%p] superTeleCameraTNR[%p]",
                    static_cast<const void*>(p.eisAlgo), static_cast<const void*>(p.eisPQParameter),
                    static_cast<const void*>(p.mainCameraTNR),
                    static_cast<const void*>(p.wideCameraTNR),
                    static_cast<const void*>(p.teleCameraTNR),
                    static_cast<const void*>(p.superTeleCameraTNR));
        return RC_NullPointer;
    }
    if (AnySensorArrayNull(p)) {
        EIS_LOGE_IN(kCheck,
                    "camSensorConfig[%p] oisSensorConfig[%p] gyroSensorConfig[%p] "
                    "laserSensorConfig[%p]",
                    static_cast<const void*>(p.camSensorConfig),
                    static_cast<const void*>(p.oisSensorConfig),
                    static_cast<const void*>(p.gyroSensorConfig),
                    static_cast<const void*>(p.laserSensorConfig));
        return RC_NullPointer;
    }
    if (AnyElementSizeWrong(p)) {
        // Given and expected sizes are printed in pairs, so the mismatching array can be read off
        // the line.
        EIS_LOGE_IN(kCheck,
                    "camSensorConfigStructSize[%lu] sizeof(CameraSensorConfig)[%lu]"
                    "oisSensorConfigStructSize[%lu] sizeof(OISSensorConfig)[%lu] "
                    "gyrosSensorConfigStructSize[%lu] sizeof(GyroSensorConfig) [%lu] "
                    "accSensorConfigStructSize[%lu] sizeof(AccSensorConfig) [%lu] "
                    "laserSensorConfigStructSize[%lu] sizeof(LaserSensorConfig)[%lu]",
                    static_cast<ulong>(p.camSensorConfigStructSize),
                    static_cast<ulong>(sizeof(CameraSensorConfig)),
                    static_cast<ulong>(p.oisSensorConfigStructSize),
                    static_cast<ulong>(sizeof(OISSensorConfig)),
                    static_cast<ulong>(p.gyrosSensorConfigStructSize),
                    static_cast<ulong>(sizeof(GyroSensorConfig)),
                    static_cast<ulong>(p.accSensorConfigStructSize),
                    static_cast<ulong>(sizeof(AccSensorConfig)),
                    static_cast<ulong>(p.laserSensorConfigStructSize),
                    static_cast<ulong>(sizeof(LaserSensorConfig)));
        return RC_InvalidArgument;
    }
    // This has to precede the accelerometer pointer test below. A null accelerometer array with
    // length 0 ends here with RC_InvalidArgument, while one with length 3 gets past this step and
    // ends below with RC_NullPointer.
    if (AnyArrayEmpty(p)) {
        EIS_LOGE_IN(kCheck,
                    "camSensorConfigArrayLen[%lu] oisSensorConfigArrayLen[%lu] "
                    "gyroSensorConfigArrayLen[%lu] accSensorConfigArrayLen[%lu] "
                    "laserSensorConfigArrayLen[%lu]",
                    static_cast<ulong>(p.camSensorConfigArrayLen),
                    static_cast<ulong>(p.oisSensorConfigArrayLen),
                    static_cast<ulong>(p.gyroSensorConfigArrayLen),
                    static_cast<ulong>(p.accSensorConfigArrayLen),
                    static_cast<ulong>(p.laserSensorConfigArrayLen));
        return RC_InvalidArgument;
    }
    // Its first element is copied at start, so a counted array must be there.
    if (p.accSensorConfig == nullptr) {
        EIS_LOGE_IN(kCheck, "accSensorConfig[%p] accSensorConfigArrayLen[%lu]",
                    static_cast<const void*>(p.accSensorConfig),
                    static_cast<ulong>(p.accSensorConfigArrayLen));
        return RC_NullPointer;
    }
    // The helper is given the name of this check and its code is passed on unchanged. It must come
    // before the printers, because they walk each array up to its stated length.
    const RetCode ret = CheckDeviceArrayLengths(kCheck, p);
    if (ret != RC_Success) {
        return ret;
    }
    // The gate spares the per-element loops when the workflow log is closed. Since it stands last,
    // a printed record is one that passed every test above.
    if (WorkflowOpen()) {
        PrintStreamConfig(p);
        PrintSensorArrays(p);
    }
    return RC_Success;
}
