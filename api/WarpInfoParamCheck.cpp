/*
 * Decides whether a frame request may be processed, and prints it when the log switches ask for
 * that. Counts are bounded first, then each pack is checked for element size and missing arrays as
 * far as it applies, and last the sample and scalar values are tested. This order is a
 * requirement: the later steps loop up to the counts and read through the pointers that the
 * earlier steps have accepted. The first refusal is logged and its code returned; the request
 * itself is not changed.
 */
#include "api/WarpInfoParamCheck.h"

#include "api/CountBounds.h"
#include "api/RequestValueCheck.h"
#include "api/SampleValueCheck.h"
#include "common/base/Log.h"
#include "stream/PackCounts.h"

namespace {

// Every line of the check names the check, whichever helper writes it.
constexpr const char* kCheck = "CheckCalculateWarpInfoParam";

using ulong = unsigned long;
using llong = long long;

// Prints scalars only and runs before the values are tested, so NaN or absurd numbers can appear
// in these lines.
void PrintRequest(const CalculateWarpInfoParam& p) {
    const CropInfoParam& c = p.cropInfo;
    // In this line zoomRate is zoomInfo.cur, and the four width and height values belong to the
    // EIS crop; the sensor and ISP crops follow in the next line.
    EIS_LOGD_FLOW_IN(
        kCheck,
        " index[%d] timeStamp[%lld] cameraPosition[%d] cameraIndex[%d] camSensorMode[%d] "
        "isDynamicFps[%d] frameRate[%d] exposureTime[%.5f]  rollingShutterTime[%.5f] "
        "zoomRate[%.5f] baseCropRatio[%.5f] afStartCode[%d] afEndCode[%d] "
        "afCurCode[%d] afStartTime[%d] afCostTime[%d] inputOutMode[%d] "
        "isDistortionCorrectNeeded[%d] isZoomCorrectNeeded[%d] "
        "isDynamicCropNeeded[%d] srcWidth[%f] srcHeight[%f] dstWidth[%f] "
        "dstHeight[%f] isISPDynamicCroped[%d] isoValue[%d]",
        p.index, static_cast<llong>(p.timeStamp), p.cameraPosition, p.cameraIndex, p.camSensorMode,
        p.isDynamicFps, p.frameRate, p.exposureTime, p.rollingShutterTime, p.zoomInfo.cur,
        p.baseCropRatio, p.afStartCode, p.afEndCode, p.afCurCode, p.afStartTime, p.afCostTime,
        p.inputOutMode, p.isDistortionCorrectNeeded, p.isZoomCorrectNeeded, p.isDynamicCropNeeded,
        c.eis.srcWidth, c.eis.srcHeight, c.eis.dstWidth, c.eis.dstHeight, p.isISPDynamicCroped,
        p.isoValue);
    EIS_LOGD_FLOW_IN(kCheck,
                     "CropInfoParam: Sensor[%f,%f]->[%f,%f](%f,%f), ISP[%f,%f]->[%f,%f](%f,%f), "
                     "EIS[%f,%f]->[%f,%f](%f,%f)",
                     c.sensor.srcWidth, c.sensor.srcHeight, c.sensor.dstWidth, c.sensor.dstHeight,
                     c.sensor.offsetX, c.sensor.offsetY, c.isp.srcWidth, c.isp.srcHeight,
                     c.isp.dstWidth, c.isp.dstHeight, c.isp.offsetX, c.isp.offsetY, c.eis.srcWidth,
                     c.eis.srcHeight, c.eis.dstWidth, c.eis.dstHeight, c.eis.offsetX,
                     c.eis.offsetY);
    EIS_LOGD_FLOW_IN(kCheck, "ZoomInfoParam: min[%.2f], max[%.2f], cur[%.2f], inSensor[%.2f]",
                     p.zoomInfo.min, p.zoomInfo.max, p.zoomInfo.cur, p.zoomInfo.inSensor);
    // The rectangle is printed only when the request says that the ISP has cropped.
    if (p.isISPDynamicCroped) {
        EIS_LOGD_FLOW_IN(kCheck, "DynamicCrop: startX[%.5f] startY[%.5f] width[%.5f] height[%.5f]",
                         p.dynamicCrop.startX, p.dynamicCrop.startY, p.dynamicCrop.width,
                         p.dynamicCrop.height);
    }
}

// Samples are read whenever a pack's count is positive, whatever its valid flag says, so a
// positive count must come with samples to read.
RetCode RequireSamples(const char* pack, const void* data, int32_t count) {
    // A null array with a count of 0 passes, since nothing will be read from it. Negative counts
    // do not get this far, because CheckRequestCounts refuses them.
    if (count > 0 && data == nullptr) {
        EIS_LOGE_IN(kCheck, "%s data[%p] dataArrayLen[%d]", pack, data, count);
        return RC_NullPointer;
    }
    return RC_Success;
}

// Checks the element size first, then that samples are present, and prints last, so the printing
// loop has an array to read. A wrong size gives RC_InvalidArgument, a missing array
// RC_NullPointer.
RetCode CheckGyroPack(const GyroPack& pack) {
    // The samples are indexed as an array of GyroData, so a caller built with another struct size
    // would have sample 1 and those after it read from the wrong place.
    if (pack.isValid && pack.elementSize != sizeof(GyroData)) {
        EIS_LOGE_IN(kCheck, "gyroDataStuctSize[%lu] sizeof(GyroData)[%lu] isValid[%d]",
                    static_cast<ulong>(pack.elementSize), static_cast<ulong>(sizeof(GyroData)),
                    pack.isValid);
        return RC_InvalidArgument;
    }
    int32_t count = PackCount(pack.dataArrayLen);
    RetCode ret = RequireSamples("gyroPack", pack.data, count);
    if (ret != RC_Success) {
        return ret;
    }
    EIS_LOGD_FLOW_IN(kCheck, "gyroPack isValid[%d] dataArrayLen[%lu] timeLevel[%d]", pack.isValid,
                     static_cast<ulong>(pack.dataArrayLen), pack.timeLevel);
    // Individual samples have their own switch because a full pack writes up to 1000 lines for one
    // frame.
    if (g_switch.log.dataCheck) {
        for (int32_t i = 0; i < count; ++i) {
            const GyroData& s = pack.data[i];
            EIS_LOGD_IN(kCheck, "GyroData[%d] timeStamp[%lld] x[%f] y[%f] z[%f]", i,
                        static_cast<llong>(s.timeStamp), s.x, s.y, s.z);
        }
    }
    return RC_Success;
}

// Follows the same steps as CheckGyroPack, with the same two return codes.
RetCode CheckOisPack(const OisPack& pack) {
    if (pack.isValid && pack.elementSize != sizeof(OISData_Interf)) {
        EIS_LOGE_IN(kCheck, "oisDataStructSize[%lu] sizeof(OISData_Interf)[%lu]",
                    static_cast<ulong>(pack.elementSize),
                    static_cast<ulong>(sizeof(OISData_Interf)));
        return RC_InvalidArgument;
    }
    // Taken whether or not the pack is valid, because the later value check goes by the count
    // alone.
    int32_t count = PackCount(pack.dataArrayLen);
    RetCode ret = RequireSamples("oisPack", pack.data, count);
    if (ret != RC_Success) {
        return ret;
    }
    EIS_LOGD_FLOW_IN(kCheck,
                     "oisPack isValid[%d] dataArrayLen[%lu] cameraPosition[%d] cameraIndex[%d] "
                     "dummyNum[%d] waitingTime[%ld] timeLevel[%d]",
                     pack.isValid, static_cast<ulong>(pack.dataArrayLen), pack.cameraPosition,
                     pack.cameraIndex, pack.dummyNum, static_cast<long>(pack.waitingTime),
                     pack.timeLevel);
    if (g_switch.log.dataCheck) {
        for (int32_t i = 0; i < count; ++i) {
            const OISData_Interf& s = pack.data[i];
            EIS_LOGD_IN(kCheck, "OISData_Interf[%d] timeStamp[%lld] rawX[%d] rawY[%d] x[%f] y[%f]",
                        i, static_cast<llong>(s.timeStamp), s.rawX, s.rawY, s.x, s.y);
        }
    }
    return RC_Success;
}

// Only the element size is tested. The count of this pack is not bounded by CheckRequestCounts and
// its array is not tested for null, so code that starts reading the samples has to add both checks
// first.
RetCode CheckAccPack(const AccPack& pack) {
    if (pack.isValid && pack.elementSize != sizeof(AccData)) {
        EIS_LOGE_IN(kCheck, "accDataStructSize[%lu] sizeof(AccData)[%lu]",
                    static_cast<ulong>(pack.elementSize), static_cast<ulong>(sizeof(AccData)));
        return RC_InvalidArgument;
    }
    EIS_LOGD_FLOW_IN(kCheck, "accPack isValid[%d] dataArrayLen[%lu] timeLevel[%d]", pack.isValid,
                     static_cast<ulong>(pack.dataArrayLen), pack.timeLevel);
    return RC_Success;
}

// As with the accelerometer pack, the samples are not read and their count is only printed, so
// neither the count nor the pointer is tested.
RetCode CheckLaserPack(const LaserAFPack& pack) {
    if (pack.isValid && pack.elementSize != sizeof(LaserData)) {
        EIS_LOGE_IN(kCheck, "laserDataStructSize[%lu] sizeof(LaserData)[%lu]",
                    static_cast<ulong>(pack.elementSize), static_cast<ulong>(sizeof(LaserData)));
        return RC_InvalidArgument;
    }
    EIS_LOGD_FLOW_IN(kCheck, "laserAFPack isValid[%d] dataArrayLen[%lu] timeLevel[%d]",
                     pack.isValid, static_cast<ulong>(pack.dataArrayLen), pack.timeLevel);
    return RC_Success;
}

RetCode CheckFacePack(const FaceInfoPack& pack) {
    // An invalid pack or a count of zero or less passes with a null array. A missing array gives
    // RC_InvalidArgument here, where the gyro, OIS and SAT packs give RC_NullPointer.
    if (pack.isValid && pack.nFaceCount > 0 && pack.faceInfo == nullptr) {
        EIS_LOGE_IN(kCheck, "FaceInfoPack isValid[%d] faceInfo.nFaceCount[%d]", pack.isValid,
                    pack.nFaceCount);
        return RC_InvalidArgument;
    }
    return RC_Success;
}

// Point counts beyond the arrays of a feature frame are limited, and said so.
RetCode CheckFeaturePack(const FeaturePack& pack) {
    // Must precede the loop, which reads through frames. Unlike the face pack, this one has no
    // valid flag in the test, so a positive count alone requires the array.
    if (pack.frameCount > 0 && pack.frames == nullptr) {
        EIS_LOGE_IN(kCheck, "featurePack frames[%p] frameCount[%lld]",
                    static_cast<const void*>(pack.frames), static_cast<llong>(pack.frameCount));
        return RC_NullPointer;
    }
    // Runs at most 300 times, as CheckRequestCounts has already limited frameCount.
    for (int64_t i = 0; i < pack.frameCount; ++i) {
        const FeatureFrame& frame = pack.frames[i];
        // Too many points are a warning and not a refusal. The record stays as it is, so code that
        // reads the points must take its limit from FeaturePointCount and not from pointCount.
        if (frame.pointCount > EIS_FEATURE_MAX_POINTS) {
            EIS_LOGW_IN(kCheck, "featurePack frame[%lld] pointCount[%d] limited to [%d]",
                        static_cast<llong>(i), frame.pointCount, FeaturePointCount(frame));
        }
    }
    return RC_Success;
}

RetCode CheckIfovcPack(const IfovcDataPack& pack) {
    // The element size is checked even when the pack is marked invalid.
    if (pack.elementSize != 0 && pack.elementSize != sizeof(IfovcData)) {
        EIS_LOGE_IN(kCheck, "ifovcDataStructSize[%lu] sizeof(IfovcData)[%lu] isValid[%d]",
                    static_cast<ulong>(pack.elementSize), static_cast<ulong>(sizeof(IfovcData)),
                    pack.isValid);
        return RC_InvalidArgument;
    }
    // The rest of the function only prints, so it ends here when the log is closed. The valid flag
    // has to be tested before the count is used, because CheckRequestCounts bounds this count only
    // for a valid pack.
    if (!pack.isValid || !WorkflowOpen()) {
        return RC_Success;
    }
    int32_t count = PackCount(pack.dataArrayLen);
    EIS_LOGD_FLOW_IN(kCheck, "ifovcDataPack isValid[%d] dataArrayLen[%d] timeLevel[%d]",
                     pack.isValid, count, pack.timeLevel);
    // These samples are only printed, so a missing array is not a reason to refuse the frame.
    for (int32_t i = 0; pack.data != nullptr && i < count; ++i) {
        const IfovcData& s = pack.data[i];
        EIS_LOGD_FLOW_IN(kCheck, "ifovcData[%d] timeStamp[%lld] scaleFactor[%f] focalPosition[%f]",
                         i, static_cast<llong>(s.timeStamp), s.scaleFactor, s.focalPosition);
    }
    return RC_Success;
}

// Combines the size and array checks of the gyro pack with printing that depends on the workflow
// log.
RetCode CheckSatPack(const SatDataPack& pack) {
    if (pack.isValid && pack.elementSize != sizeof(SatMatrix)) {
        EIS_LOGE_IN(kCheck, "satMatrixStuctSize[%lu] sizeof(SatMatrix)[%lu] isValid[%d]",
                    static_cast<ulong>(pack.elementSize), static_cast<ulong>(sizeof(SatMatrix)),
                    pack.isValid);
        return RC_InvalidArgument;
    }
    int32_t count = PackCount(pack.dataArrayLen);
    RetCode ret = RequireSamples("satDataPack", pack.data, count);
    // Three cases share this return: ret carries the refusal when samples are missing, and is
    // RC_Success when there is merely nothing to print. A missing array is therefore refused even
    // in a pack marked invalid.
    if (ret != RC_Success || !pack.isValid || !WorkflowOpen()) {
        return ret;
    }
    EIS_LOGD_FLOW_IN(kCheck,
                     "satDataPack isValid[%d] timeStamp[%lld] dataArrayLen[%d] timeLevel[%d]",
                     pack.isValid, static_cast<llong>(pack.timeStamp), count, pack.timeLevel);
    // With the workflow log open, a full pack of 300 matrices writes 300 * 9 = 2700 lines for one
    // frame.
    for (int32_t i = 0; i < count; ++i) {
        for (int k = 0; k < 9; ++k) {
            EIS_LOGD_FLOW_IN(kCheck, "satDataPack.data[%d].T[%d]=[%f]", i, k, pack.data[i].T[k]);
        }
    }
    return RC_Success;
}

}  // namespace

// Runs the whole check and returns the code of the first step that fails. Crop sizes below one
// pixel are not refused here: CheckCropSizes is a separate check that this function does not call.
RetCode CheckCalculateWarpInfoParam(const CalculateWarpInfoParam* param) {
    if (param == nullptr) {
        EIS_LOGE_IN(kCheck, "param[%p]", static_cast<const void*>(param));
        return RC_NullPointer;
    }
    const CalculateWarpInfoParam& p = *param;
    // Comes before everything else because the steps below use these counts as loop limits, both
    // for printing and for testing values.
    RetCode ret = CheckRequestCounts(kCheck, p);
    if (ret != RC_Success) {
        return ret;
    }
    // Printed before the packs are checked, so a frame refused by a later step still shows its
    // request in the log; one refused for its counts does not.
    if (WorkflowOpen()) {
        PrintRequest(p);
    }
    // Each step writes its own line on refusal; the first refusal ends the check.
    if ((ret = CheckGyroPack(p.gyroPack)) != RC_Success ||
        (ret = CheckOisPack(p.oisPack)) != RC_Success ||
        (ret = CheckAccPack(p.accPack)) != RC_Success ||
        (ret = CheckLaserPack(p.laserAFPack)) != RC_Success ||
        (ret = CheckFacePack(p.faceInfoPack)) != RC_Success ||
        (ret = CheckFeaturePack(p.featurePack)) != RC_Success ||
        (ret = CheckIfovcPack(p.ifovcDataPack)) != RC_Success ||
        (ret = CheckSatPack(p.satDataPack)) != RC_Success ||
        (ret = CheckSampleValues(kCheck, p)) != RC_Success ||
        (ret = CheckRequestValues(p)) != RC_Success) {
        // The || chain stops at the first failure, so ret is that step's code. CheckSampleValues
        // has to stay behind the pack steps, which make sure that the arrays it reads are present.
        return ret;
    }
    return RC_Success;
}
