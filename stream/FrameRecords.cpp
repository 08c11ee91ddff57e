/*
 * Turns one request, the tuning selected for its frame and the current gyro offset and focal
 * length into the records handed to the core. The functions keep no state and report no failure;
 * they copy values, convert units and choose between sources. The tuning must be complete before
 * they run: the frame record also reads the OIS selection, which is looked up separately from the
 * rest.
 */
#include "stream/FrameRecords.h"

#include <cmath>
#include <limits>

#include "common/bounded/SaturatingCast.h"
#include "stream/RequestSamples.h"

namespace {

constexpr float kMillisToMicros = 1000.0f;
// Rule of the adaptive per-axis scale of the smoothing weights.
constexpr float kWeightMode = 6.0f;
constexpr int32_t kScaleModeFromTuning = 1;

// w4 is fixed at zero, so the fourth argument lands in wr.
AxisWeights Weights(float w1, float w2, float w3, float wr) {
    return AxisWeights{w1, w2, w3, /*w4=*/0.0f, wr};
}

}  // namespace

int32_t TruncateToInt32(double value) {
    return eis::SaturatingTrunc<int32_t>(value);
}

void FillFrameStruct(const CalculateWarpInfoParam& request, const FrameKeys& keys,
                     const CameraSensorEntry& camera, const FrameTuning& tuning,
                     const CurrentEISParams& current, FrameStruct& frame) {
    frame.frameId = request.index;
    frame.sensorId = request.cameraIndex;
    frame.gridHnum = kWarpGridRows;
    frame.gridWnum = kWarpGridCols;
    frame.focalLength = current.focalLength;
    frame.camKey = static_cast<uint32_t>(keys.camKey);
    frame.lensType = camera.config.lensType;
    frame.frameTime = request.timeStamp / kNanosPerMicro;
    frame.frameTimeNs = request.timeStamp;
    // Milliseconds are scaled before the fraction is cut, so 16.5 becomes 16500; cutting first
    // would give 16000.
    frame.rollingShutter = TruncateToInt32(request.rollingShutterTime * kMillisToMicros);
    frame.exposure_us = TruncateToInt32(request.exposureTime);
    frame.gyroOffset = TruncateToInt32(current.gyroOffset);
    // This value comes from SelectOisTuning, not SelectFrameTuning; if that lookup has not run,
    // the offset is whatever the tuning record already held.
    frame.oisOffset = TruncateToInt32(tuning.oisSensor.offsetTime.value);
    frame.expoThresh = tuning.oisServeOn.expoThresh.value;
}

void FillCropStruct(const CalculateWarpInfoParam& request, const FrameTuning& tuning,
                    CropStruct& crop) {
    const CropInfoParam& in = request.cropInfo;
    crop.sensorfullWidth = in.sensor.srcWidth;
    crop.sensorfullHeight = in.sensor.srcHeight;
    crop.sensoroutWidth = in.sensor.dstWidth;
    crop.sensoroutHeight = in.sensor.dstHeight;
    crop.reserved0 = 0.0f;
    crop.reserved1 = 0.0f;
    crop.ipefullWidth = in.isp.srcWidth;
    crop.ipefullHeight = in.isp.srcHeight;
    crop.ipeoutWidth = in.isp.dstWidth;
    crop.ipeoutHeight = in.isp.dstHeight;
    crop.srcW = in.eis.srcWidth;
    crop.srcH = in.eis.srcHeight;
    crop.dstW = in.eis.dstWidth;
    crop.dstH = in.eis.dstHeight;
    crop.srcWCopy = in.eis.srcWidth;
    crop.srcHCopy = in.eis.srcHeight;
    crop.dstWOri = in.eis.dstWidth;
    crop.dstHOri = in.eis.dstHeight;
    // eisExtra0 and eisExtra1 are not set here, so the copies repeat what the record held on
    // entry. The caller must therefore pass an initialised record, not a blank piece of memory.
    crop.eisExtraCopy0 = crop.eisExtra0;
    crop.eisExtraCopy1 = crop.eisExtra1;
    crop.zoomMin = request.zoomInfo.min;
    crop.zoomMax = request.zoomInfo.max;
    crop.zoomratio = request.zoomInfo.cur;
    crop.inSensorZoom = request.zoomInfo.inSensor;
    // The tuned mode applies only when the usage value is exactly 1; any other value leaves the
    // choice to the request.
    crop.cropMode = tuning.scalingMode.scaleModeUsage.value == kScaleModeFromTuning
                        ? tuning.scalingMode.scaleMode.value
                        : request.inputOutMode;
    crop.baseCropRatio = request.baseCropRatio;
    crop.baseCropRatioCopy = request.baseCropRatio;
    crop.padFreeDecayFactor = tuning.recedePadFree.padFreeDecayFactor.value;
    // One tuned weight serves both axes.
    crop.Weight5DPadFreeX = tuning.pathSmooth5D.Weight5DPadFree.value;
    crop.Weight5DPadFreeY = tuning.pathSmooth5D.Weight5DPadFree.value;
    crop.posDiffAbsThresh = tuning.disFit.posDiffAbsThresh.value;
    crop.posDiffStdFactorThresh = tuning.disFit.posDiffStdFactorThresh.value;
    crop.posDiffStdThresh = tuning.disFit.posDiffStdThresh.value;
    crop.posNumClearThresh = tuning.disFit.posNumClearThresh.value;
    crop.expoThreshDisReduce = tuning.disFit.expoThreshDisReduce.value;
}

AlgoInfo MakeAlgoInfo(int32_t delayNum, const FrameTuning& tuning) {
    const Config::PathSmooth3DParams& p3 = tuning.pathSmooth3D;
    const Config::PathSmooth5DParams& p5 = tuning.pathSmooth5D;
    AlgoInfo info{};
    info.delayNum = delayNum;
    // Entries 0, 1 and 2 hold the X, Y and Z weights; the single path5D entry below takes the X5D
    // weights.
    info.path3D[0] = Weights(p3.wQ1X3D.value, p3.wQ2X3D.value, p3.wQ3X3D.value, p3.wQrX3D.value);
    info.path3D[1] = Weights(p3.wQ1Y3D.value, p3.wQ2Y3D.value, p3.wQ3Y3D.value, p3.wQrY3D.value);
    info.path3D[2] = Weights(p3.wQ1Z3D.value, p3.wQ2Z3D.value, p3.wQ3Z3D.value, p3.wQrZ3D.value);
    info.weightMode = kWeightMode;
    info.path5D = Weights(p5.wQ1X5D.value, p5.wQ2X5D.value, p5.wQ3X5D.value, p5.wQrX5D.value);
    info.marginRelaxStart = tuning.marginRelax.marginRelaxStart.value;
    return info;
}
