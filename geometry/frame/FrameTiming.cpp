// Frame timing and the per-row samples of a frame: grid set-up, unwarped grid positions, timing
// rescaled to the image band, and the gyro and OIS values at the image centre row.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "common/base/Log.h"
#include "common/bounded/BoundedMemory.h"
#include "data/DataKey.h"
#include "data/DataStatus.h"
#include "data/TimeUnit.h"
#include "geometry/RowBlend.h"
#include "geometry/frame/FrameInfo.h"

namespace {

// dataStatus of a value blended from two rows: theirs when they agree.
int32_t StatusOf(int32_t a, int32_t b) {
    return a == b ? a : kDataStatusMixed;
}

}  // namespace

void frameInfo::FillReferenceGrid() {
    m_warpResult.valid = 0;
    std::vector<float>& refX = m_warpResult.refX;
    std::vector<float>& refY = m_warpResult.refY;
    const GridInfo& grid = *m_gridInfo;
    const GridLayout layout = grid.Layout();
    const bool hasPoints = grid.gridHnum > 0 && grid.gridWnum > 0;
    const size_t cols = hasPoints ? static_cast<size_t>(grid.gridWnum) : 0;
    const size_t points = hasPoints ? static_cast<size_t>(grid.gridHnum) * cols : 0;
    // The positions depend on the layout alone, and a ring slot's frames mostly share one: a
    // grid filled for the same layout stays as it is (nor is its memory touched).
    if (refX.size() == points && refY.size() == points && layout.SameBits(m_referenceLayout)) {
        return;
    }
    m_referenceLayout = layout;
    refX.resize(points);
    refY.resize(points);
    // Every row repeats the first row's x positions; y is constant along a row.
    for (size_t j = 0; j < cols; ++j) {
        refX[j] = std::fma(grid.stepX, static_cast<float>(j), -grid.offsetX);
    }
    for (int32_t i = 0; hasPoints && i < grid.gridHnum; ++i) {
        const auto rowBegin = static_cast<std::ptrdiff_t>(static_cast<size_t>(i) * cols);
        if (i > 0) {
            std::copy_n(refX.begin(), cols, refX.begin() + rowBegin);
        }
        std::fill_n(refY.begin() + rowBegin, cols,
                    std::fma(grid.stepY, static_cast<float>(i), -grid.offsetY));
    }
}

int frameInfo::AcceptFrameInfo(const std::shared_ptr<const FrameStruct>& frameParam) {
    if (!HasObject(frameParam != nullptr, "frame parameter", __func__) ||
        !HasObject(m_gridInfo && m_padFree, "grid or margin object", __func__)) {
        return 1;
    }
    const PadFree& padFree = *m_padFree;
    m_gridInfo->SetGridSize(frameParam->gridHnum, frameParam->gridWnum, padFree);
    m_gridInfo->SetGridTime(*frameParam, padFree);
    FillReferenceGrid();
    memcpy_s(&m_frameStruct, sizeof(m_frameStruct), frameParam.get(), sizeof(FrameStruct));
    // Focal length in source-image pixels of the band the image uses, and that band's readout.
    m_frameStruct.focalLength = m_frameStruct.focalLength * padFree.srcW / padFree.zoomFactor;
    m_frameStruct.rollingShutter =
        TruncToInt32(padFree.zoomFactor * static_cast<float>(m_frameStruct.rollingShutter));
    EIS_LOGD_IF(g_switch.log.frameInfo,
                "FrameTime: frameTime [%llu], rollingShutter [%llu], exposure_us[%d], gyroOffset "
                "[%d], oisOffset [%d]",
                static_cast<unsigned long long>(m_frameStruct.frameTime),
                static_cast<unsigned long long>(m_frameStruct.rollingShutter),
                m_frameStruct.exposure_us, m_frameStruct.gyroOffset, m_frameStruct.oisOffset);
    EIS_LOGD_IF(g_switch.log.frameInfo,
                "FrameStruct: sensorId [%d], frameId [%d], gridHnum[%d], gridWnum [%d], "
                "focalLength [%f]",
                m_frameStruct.sensorId, m_frameStruct.frameId, m_frameStruct.gridHnum,
                m_frameStruct.gridWnum, m_frameStruct.focalLength);
    return 0;
}

int frameInfo::AcceptGridData(const SampleSource& source) {
    if (!HasObject(m_gridInfo && m_cropInfo, "grid or crop object", __func__)) {
        return 1;
    }
    FindGyroGridData(source, kDataKeyGyro, m_frameStruct.gyroOffset);
    FindOisGridData(source, kDataKeyOis, m_frameStruct.oisOffset);
    AcceptCenterValues();
    return 0;
}

void frameInfo::AcceptCenterValues() {
    if (m_gyroGrid.empty()) {
        return;
    }
    const float centerRow = m_gridInfo->GetRowCoord(m_cropInfo->cropData.srcH * 0.5f);
    // Weights in single precision, as the smoothing window samples the same rows.
    const RowBlend blend =
        BlendRows(centerRow, m_gyroGrid.size(), RowClamp::kIndices, WeightPrecision::kSingle);
    const GyroDataStruct& g0 = m_gyroGrid[blend.lower];
    const GyroDataStruct& g1 = m_gyroGrid[blend.upper];
    m_centerGyro.x = blend.Mix(g0.x, g1.x);
    m_centerGyro.y = blend.Mix(g0.y, g1.y);
    m_centerGyro.z = blend.Mix(g0.z, g1.z);
    m_centerGyro.dataStatus = StatusOf(g0.dataStatus, g1.dataStatus);
    if (oisFlag == 0 || m_oisGrid.size() != m_gyroGrid.size()) {
        return;
    }
    const OisDataStruct& o0 = m_oisGrid[blend.lower];
    const OisDataStruct& o1 = m_oisGrid[blend.upper];
    // Shift-form rows hold two values; what a row lacks counts as 0.
    const auto value = [](const OisDataStruct& row, size_t k) {
        return k < row.data.size() ? row.data[k] : 0.0;
    };
    for (size_t k = 0; k < m_centerOis.data.size(); ++k) {
        m_centerOis.data[k] = blend.Mix(value(o0, k), value(o1, k));
    }
    m_centerOis.dataStatus = StatusOf(o0.dataStatus, o1.dataStatus);
}
