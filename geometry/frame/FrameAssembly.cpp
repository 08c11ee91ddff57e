// Giving a ring record its objects and filling it for the current frame: control flags, sensor
// data, crop and pad-free margin.
#include "common/base/Log.h"
#include "common/bounded/BoundedMemory.h"
#include "data/SampleSource.h"
#include "data/SatDataStruct.h"
#include "data/SharedRecordUtil.h"
#include "geometry/CropStrategyRegistry.h"
#include "geometry/DivideGuard.h"
#include "geometry/FeatureInfo.h"
#include "geometry/frame/FrameInfo.h"

namespace {

constexpr uint32_t kSatLookupKey = 0;

// Replaces `slot` by a new default object; keeps the old one when memory is out.
template <typename T>
bool InstallFresh(std::shared_ptr<T>& slot) {
    // The new object is built before the slot is touched. Copies of a frame record share their
    // held objects, so swapping the pointer detaches this record and leaves the object that the
    // copies still hold as it was.
    std::shared_ptr<T> fresh = MakeSharedRecord(T());
    if (fresh == nullptr) {
        return false;
    }
    slot = std::move(fresh);
    return true;
}

// A fresh object where `wanted`; false when it could not be made.
template <typename T>
bool RenewIf(bool wanted, std::shared_ptr<T>& slot) {
    // An unwanted renewal counts as a success and, by the short circuit, allocates nothing.
    return !wanted || InstallFresh(slot);
}

// The strategy's, FOV compensation's or lens distortion's change of the window and pixel
// factors.
void ApplyCropStep(cropInfo& step, cropInfo& frameCrop) {
    // The window comes first because the pixel factors are worked out from the same cropData and
    // must see the size this step leaves behind.
    step.calculateCropResolution(frameCrop.cropData);
    step.calculatePixelFactor(frameCrop.cropData, frameCrop.pixelFactorX, frameCrop.pixelFactorY);
}

}  // namespace

int frameInfo::InitialFrameInfo() {
    InstallFresh(m_gridInfo);
    InstallFresh(m_padFree);
    InstallFresh(m_cropInfo);
    InstallFresh(m_warpInfo);
    InstallFresh(m_featureInfo);
    InstallFresh(m_fovCompensate);
    InstallFresh(m_lensDistortion);
    InstallFresh(m_satInfo);
    InstallFresh(m_faceInfo);
    m_isPannningRotX = 0;
    m_isPannningRotY = 0;
    // The results of the single installs are dropped and the slots tested instead. On a repeated
    // call a failed allocation therefore still ends in 0 as long as the old object is there.
    if (!m_gridInfo || !m_padFree || !m_cropInfo || !m_warpInfo || !m_featureInfo ||
        !m_fovCompensate || !m_lensDistortion || !m_satInfo || !m_faceInfo) {
        EIS_LOGE("frameInfo: InitialFrameInfo failed!");
        return 1;
    }
    return 0;
}

int frameInfo::InitialControlFlag(const ControlFlags& flags) {
    fovcFlag = flags[kFovcFlag];
    ldcFlag = flags[kLdcFlag];
    satFlag = flags[kSatFlag];
    disFlag = flags[kDisFlag];
    oisFlag = flags[kOisFlag];
    ersFlag = flags[kErsFlag];
    EIS_LOGD_IF(g_switch.log.frameInfo,
                "frameInfo: fovcFlag [%d], ldcFlag [%d], satFlag  [%d], disFlag  [%d], oisFlag  "
                "[%d], ersFlag  [%d]",
                fovcFlag, ldcFlag, satFlag, disFlag, oisFlag, ersFlag);
    bool renewed = RenewIf(fovcFlag == 1, m_fovCompensate);
    // RenewIf stands left of && so that it runs even after an earlier renewal has failed. With the
    // operands swapped, one failure would skip the renewals after it.
    renewed = RenewIf(ldcFlag != 0, m_lensDistortion) && renewed;
    renewed = RenewIf(disFlag == 1 || disFlag == 2, m_featureInfo) && renewed;
    renewed = RenewIf(satFlag == 1, m_satInfo) && renewed;
    // The flags go into the objects whether or not they were renewed. With disFlag 0 the feature
    // object is kept but its own flag becomes 0, and AcceptPadFree relies on that to leave the old
    // limit unscaled.
    if (m_fovCompensate) {
        m_fovCompensate->flagFovc = fovcFlag;
    }
    if (m_lensDistortion) {
        m_lensDistortion->ldcFlag = ldcFlag;
    }
    if (m_featureInfo) {
        m_featureInfo->disFlag = disFlag;
    }
    if (m_satInfo) {
        m_satInfo->satFlag = satFlag;
    }
    if (!renewed) {
        EIS_LOGE("frameInfo: fresh objects of the frame could not be made, the old ones stay");
        return 1;
    }
    return 0;
}

void frameInfo::FetchSatMatrix(const SampleSource& source, int64_t frameTime) {
    const double time = static_cast<double>(frameTime);
    m_satInfo->timeStamp = time;
    if (satFlag != 0) {
        // The query carries the frame time in and the found record out, so on success the stamp is
        // the one the lookup left in the query. With the flag off or a non-zero result, control
        // falls through to the identity matrix at the frame time.
        SatDataStruct query;
        query.timeStamp = time;
        if (source.FetchData(kSatLookupKey, query) == 0) {
            m_satInfo->timeStamp = query.timeStamp;
            std::copy(std::begin(query.satMatrix), std::end(query.satMatrix),
                      m_satInfo->satMatrix.begin());
            return;
        }
    }
    m_satInfo->timeStamp = time;
    m_satInfo->satMatrix = kIdentity3;
}

int frameInfo::AcceptSensorData(const SampleSource& source,
                                const std::shared_ptr<const FrameStruct>& frameParam,
                                const std::shared_ptr<const CropStruct>& cropParam) {
    // The pointers are checked before the first fetch, since the calls below dereference them
    // without a test; a return of 1 leaves the record unchanged.
    if (!HasObject(frameParam && cropParam, "frame or crop parameter", __func__) ||
        !HasObject(m_satInfo && m_fovCompensate && m_lensDistortion && m_featureInfo,
                   "sensor object", __func__)) {
        return 1;
    }
    const int64_t frameTime = frameParam->frameTime;
    FetchSatMatrix(source, frameTime);
    m_fovCompensate->FetchFovcInfo(source, frameTime);
    m_lensDistortion->FillLdcTableInfo(source, *cropParam, *frameParam);
    m_featureInfo->FetchFeatureData(source, frameTime, *cropParam);
    return 0;
}

int frameInfo::AcceptCropInfo(const std::shared_ptr<const CropStruct>& cropParam) {
    if (!HasObject(cropParam != nullptr, "crop parameter", __func__) ||
        !HasObject(m_cropInfo && m_fovCompensate && m_lensDistortion, "crop object", __func__)) {
        return 1;
    }
    // A crop mode without a registered strategy leaves the window and pixel factors as they
    // are.
    const std::shared_ptr<cropInfo> strategy =
        CropStrategyRegistry::Global().Find(cropParam->cropMode);
    CropStruct& crop = m_cropInfo->cropData;
    // The request's crop overwrites the whole struct on each call, so the window changes below
    // start from the requested sizes and do not add up over frames. A byte copy is right only
    // while CropStruct stays trivially copyable.
    memcpy_s(&crop, sizeof(crop), cropParam.get(), sizeof(CropStruct));
    if (strategy) {
        ApplyCropStep(*strategy, *m_cropInfo);
    }
    // The order matters: each step works on the window and factors left by the one before, so lens
    // distortion comes after both the strategy and FOV compensation.
    if (fovcFlag != 0) {
        ApplyCropStep(*m_fovCompensate, *m_cropInfo);
    }
    if (ldcFlag != 0) {
        ApplyCropStep(*m_lensDistortion, *m_cropInfo);
    }
    EIS_LOGD_IF(g_switch.log.frameInfo,
                "CropInfo: EISAlgoCrop srcW [%.2f], srcH [%.2f], dstWOri [%.2f], dstHOri [%.2f], "
                "dstW [%.2f], dstH [%.2f], pixelFactorX[%f], pixelFactorY[%f]",
                crop.srcW, crop.srcH, crop.dstWOri, crop.dstHOri, crop.dstW, crop.dstH,
                m_cropInfo->pixelFactorX, m_cropInfo->pixelFactorY);
    return 0;
}

int frameInfo::AcceptPadFree() {
    if (!HasObject(m_padFree && m_cropInfo && m_fovCompensate && m_lensDistortion && m_featureInfo,
                   "margin object", __func__)) {
        return 1;
    }
    PadFree neutral;
    PadFree& padFree = *m_padFree;
    // Must follow AcceptCropInfo, because the margins start from the crop as its steps left it.
    padFree.InitPadFree(m_cropInfo->cropData);
    padFree.ApplyPadFree(&neutral, true);
    padFree.ApplyPadFree(m_fovCompensate.get(), fovcFlag != 0);
    padFree.ApplyPadFree(m_lensDistortion.get(), ldcFlag != 0);
    padFree.ApplyPadFree(m_featureInfo.get(), disFlag != 0);
    EIS_LOGD_IF(g_switch.log.frameInfo,
                "PadFree: finalPadFree padH [%d], padW [%d], zoomFactor [%f]", padFree.padH,
                padFree.padW, padFree.zoomFactor);
    // The guarded value is stored back because it is a divisor below and again in FindOisGridData.
    padFree.zoomFactor = EIS_GUARD_DIVISOR(padFree.zoomFactor);
    // The limit arrives relative to the image width; only a frame that fetched it this time
    // scales it, so a kept object's value does not compound frame after frame.
    FeatureInfo& feature = *m_featureInfo;
    if (feature.disFlag != 0) {
        // For example, a limit of 0.05 with srcWCopy 1920 and a zoom factor of 1.2 becomes 0.05 *
        // 1920 / 1.2 = 80 pixels.
        feature.posDiffAbsThresh =
            feature.posDiffAbsThresh * m_cropInfo->cropData.srcWCopy / padFree.zoomFactor;
    }
    return 0;
}
