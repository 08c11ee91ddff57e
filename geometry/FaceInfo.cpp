/*
 * Turns the change in smoothed rotation between two frames into a panning ratio, then into a
 * horizontal rolling-shutter factor. CalPanningRatio must run first, since CalFaceRsCFactor reads
 * the stored ratio.
 */
#include "geometry/FaceInfo.h"

#include <algorithm>
#include <cmath>

#include "common/base/Log.h"
#include "geometry/PanningMotion.h"

namespace {

constexpr int32_t kFaceCountMax = 10;
constexpr int32_t kFaceCountActive = 3;  // more panning frames than this activate the factor
constexpr float kRatioBias = 0.05f;
constexpr float kFactorMin = 0.25f;
constexpr float kFactorMax = 0.65f;

}  // namespace

void FaceInfo::CalPanningRatio(const GyroDataStruct& previous, const GyroDataStruct& current) {
    const PanningMotion motion =
        PanningMotionOf(current.x - previous.x, current.y - previous.y, current.z - previous.z);
    if (PanningNormaliserVanishes(motion)) {
        EIS_LOGE("PanningRatio calculate Failed! divide zero.\n");
        return;
    }
    panningRatio = PanningRatioOf(motion.ax, motion.g);
}

void FaceInfo::CalFaceRsCFactor(int32_t count) {
    const int32_t next = panningRatio >= kPanningRatioThresh ? count + 1 : count - 1;
    // The clamped count gives hysteresis: from 0 it takes four panning frames to exceed 3, and
    // from 10 it takes seven calmer ones to fall back to 3.
    faceCount = std::clamp(next, 0, kFaceCountMax);
    const float ratio = panningRatio + kRatioBias;
    // On this return the new faceCount stays, while faceActive and both factors keep their earlier
    // values.
    if (std::fabs(ratio) < 1e-6f) {
        EIS_LOGE("divide zero.\n");
        return;
    }
    const float factor = std::clamp(kPanningRatioThresh / ratio, kFactorMin, kFactorMax);
    if (faceCount > kFaceCountActive) {
        faceActive = 1;
        faceRsFactorX = factor;
        faceRsFactorY = 1.0f;
    } else {
        faceActive = 0;
        faceRsFactorX = 1.0f;
        faceRsFactorY = 1.0f;
    }
}
