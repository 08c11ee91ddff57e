/*
 * Converts the sensor packs of one request into the lists of a FrameSamples the caller owns. The
 * gyro, OIS, feature and SAT builders replace what their list held before, so one FrameSamples can
 * serve frame after frame, while the focus sample is returned by value for the caller to add. The
 * OIS and feature builders also read the frame's tuning, so that must be selected before they run.
 */
#include "stream/RequestSamples.h"

#include <utility>

#include "stream/PackCounts.h"

namespace {

// The feature pairs of this camera index come from another pipeline stage and are not used.
constexpr int32_t kCameraWithoutFeatures = 4;

}  // namespace

void BuildGyroSamples(const CalculateWarpInfoParam& request, FrameSamples& samples) {
    const GyroPack& pack = request.gyroPack;
    const int32_t count = PackCount(pack.dataArrayLen);
    samples.gyro.clear();
    // A count of zero or less runs no pass and leaves the cleared list empty; a length of
    // 0xffffffff, for example, reads as -1.
    for (int32_t i = 0; i < count; ++i) {
        const GyroData& in = pack.data[i];
        GyroSample sample;
        sample.timeStamp = static_cast<uint64_t>(in.timeStamp);
        sample.gyroX = in.x;
        sample.gyroY = in.y;
        sample.gyroZ = in.z;
        sample.timeLevel = kNanosecondLevel;
        samples.gyro.push_back(sample);
    }
}

FovcInfo BuildFovcSample(const CalculateWarpInfoParam& request, const CameraSensorEntry& camera) {
    FovcInfo fovc;
    fovc.sensorId = static_cast<uint32_t>(request.cameraIndex);
    fovc.minCode = static_cast<float>(request.afStartCode);
    fovc.maxCode = static_cast<float>(request.afEndCode);
    fovc.maxFactor = camera.maxFactor;
    fovc.startCode = static_cast<double>(request.afCostTime);
    fovc.endCode = static_cast<double>(request.afCurCode);
    fovc.startTime = static_cast<uint64_t>(static_cast<int64_t>(request.afStartTime));
    fovc.movingTime = fovc.startTime;
    // The focus stamp is kept in microseconds, unlike the gyro and OIS stamps: 5,000,000 ns
    // becomes 5,000.
    fovc.timeStamp = request.timeStamp / kNanosPerMicro;
    return fovc;
}

void BuildOisSamples(const CalculateWarpInfoParam& request, const OISSensorConfig& ois,
                     const FrameTuning& tuning, FrameSamples& samples) {
    const OisPack& pack = request.oisPack;
    const int32_t count = PackCount(pack.dataArrayLen);
    // Resized rather than cleared, so that records left from the last frame still own their value
    // lists when the loop takes them over.
    samples.ois.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const OISData_Interf& in = pack.data[i];
        OisInfo& kept = samples.ois[static_cast<size_t>(i)];
        // A fresh record on the value list of the kept one: its capacity carries over.
        OisInfo sample;
        // The list has to leave the kept record before that is overwritten below; assign then
        // replaces its old contents with exactly two values, x before y.
        sample.data = std::move(kept.data);
        sample.data.assign({in.x, in.y});
        sample.sensorId = static_cast<uint32_t>(request.cameraIndex);
        sample.timeStamp = static_cast<uint64_t>(in.timeStamp);
        sample.timeLevel = kNanosecondLevel;
        sample.translationGainX = tuning.oisSensor.translationGainX.value;
        sample.translationGainY = tuning.oisSensor.translationGainY.value;
        sample.oisAxisAngle = static_cast<float>(tuning.oisSensor.oisAxisAngle.value);
        sample.driveric = ois.driveric;
        sample.actuatorType = ois.actuatorType;
        sample.sampleInterval = ois.sampleInterval;
        sample.cameraPosition = ois.cameraPosition;
        sample.oisMode = tuning.controlFlag.oisFlag.value;
        kept = std::move(sample);
    }
}

void BuildFeatureSamples(const CalculateWarpInfoParam& request, const FrameTuning& tuning,
                         FrameSamples& samples) {
    samples.feature.clear();
    const FeaturePack& pack = request.featurePack;
    // The negated comparison also skips an exposure that is not a number, while one equal to the
    // threshold is used. The list is already cleared here, so a skipped request carries no pairs
    // over from an earlier one.
    if (request.cameraIndex == kCameraWithoutFeatures ||
        !(request.exposureTime >= static_cast<float>(tuning.disFit.expoThreshDisReduce.value)) ||
        pack.frameCount <= 0 || pack.frames == nullptr) {
        return;
    }
    for (int64_t f = 0; f < pack.frameCount; ++f) {
        const FeatureFrame& frame = pack.frames[f];
        FeatureDataInfo sample;
        sample.timeStamp = request.timeStamp / kNanosPerMicro;
        sample.timeLevel = kMicrosecondLevel;
        // The clamped count keeps the loop inside the coordinate arrays: 250 declared points are
        // read as 200, and -1 as 0, which still adds a record with no points.
        const int32_t points = FeaturePointCount(frame);
        sample.featurePoints.reserve(static_cast<size_t>(points));
        for (int32_t k = 0; k < points; ++k) {
            FeaturePointRecord point;
            // Arrays C and D supply the previous position and A and B the current one; swapping
            // them would reverse the motion.
            point.preX = frame.coordC[k];
            point.preY = frame.coordD[k];
            point.curX = frame.coordA[k];
            point.curY = frame.coordB[k];
            sample.featurePoints.push_back(point);
        }
        samples.feature.push_back(std::move(sample));
    }
}

void BuildSatSamples(const CalculateWarpInfoParam& request, FrameSamples& samples) {
    const SatDataPack& pack = request.satDataPack;
    const int32_t count = PackCount(pack.dataArrayLen);
    samples.sat.clear();
    for (int32_t i = 0; i < count; ++i) {
        SatDataStruct sample;
        // The stamp and time level belong to the pack, so all its samples share them and differ
        // only in their matrix.
        sample.timeStamp = static_cast<double>(pack.timeStamp);
        for (int k = 0; k < 9; ++k) {
            sample.satMatrix[k] = pack.data[i].T[k];
        }
        sample.timeLevel = pack.timeLevel;
        samples.sat.push_back(sample);
    }
}
