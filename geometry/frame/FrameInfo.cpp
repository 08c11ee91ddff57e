/*
 * Takes back the smoothed rotation at a frame's centre and derives panning flags and face factors
 * from its change against an earlier rotation. AcceptSmoothedRotation has to run first, because
 * PanningJudge and UpdateFaceFactor both read m_smoothedCenter. The two presence checks write an
 * error line under the function name they are given and leave it to the caller to stop.
 */
#include "geometry/frame/FrameInfo.h"

#include "common/base/Log.h"
#include "common/base/RetCode.h"
#include "geometry/PanningMotion.h"

namespace {

constexpr size_t kOisValues = 3;

}  // namespace

frameInfo::frameInfo() : m_frameStruct{} {
    m_centerOis.data.assign(kOisValues, 0.0);
}

frameInfo::~frameInfo() = default;

void frameInfo::AcceptSmoothedRotation(const GyroDataStruct& rotation) {
    m_smoothedCenter.timeStamp = m_centerGyro.timeStamp;
    m_smoothedCenter.dataStatus = m_centerGyro.dataStatus;
    m_smoothedCenter.x = rotation.x;
    m_smoothedCenter.y = rotation.y;
    m_smoothedCenter.z = rotation.z;
}

bool frameInfo::HasWarpObjects(const char* function) const {
    if (m_cropInfo && m_gridInfo && m_warpInfo && m_satInfo && m_faceInfo && m_lensDistortion) {
        return true;
    }
    EIS_LOG_FN(::eis::platform::kLogError, EIS_TAG_ALGO, function,
               "frameInfo: objects of the frame are missing");
    return false;
}

bool frameInfo::HasObject(bool present, const char* what, const char* function) const {
    if (!present) {
        EIS_LOG_FN(::eis::platform::kLogError, EIS_TAG_ALGO, function,
                   "frameInfo: %s of the frame is missing", what);
    }
    return present;
}

RetCode frameInfo::PanningJudge(const GyroDataStruct& previous) {
    const PanningMotion motion =
        PanningMotionOf(m_smoothedCenter.x - previous.x, m_smoothedCenter.y - previous.y,
                        m_smoothedCenter.z - previous.z);
    if (PanningNormaliserVanishes(motion)) {
        EIS_LOGE("PanningRatio calculate Failed! divide zero.\n");
        return RC_Error;
    }
    // Each axis has its own normaliser, g for X and e for Y. A ratio equal to the threshold does
    // not count as panning.
    m_isPannningRotX = PanningRatioOf(motion.ax, motion.g) > kPanningRatioThresh ? 1 : 0;
    m_isPannningRotY = PanningRatioOf(motion.ay, motion.e) > kPanningRatioThresh ? 1 : 0;
    EIS_LOGD_IF(WorkflowOpen(), "m_isPannningRotX[%d], m_isPannningRotY[%d]", m_isPannningRotX,
                m_isPannningRotY);
    return RC_Success;
}

int frameInfo::UpdateFaceFactor(const GyroDataStruct& previous, int32_t count) {
    // A switch other than 1 and a missing face object both return 0 with nothing computed, so the
    // caller cannot tell them from a completed update.
    if (m_frameStruct.faceSwitch != 1 || !m_faceInfo) {
        return 0;
    }
    m_faceInfo->CalPanningRatio(previous, m_smoothedCenter);
    m_faceInfo->CalFaceRsCFactor(count);
    return 0;
}
