// Per-grid-row gyro and OIS samples of a frame, fetched from the data manager at the row times.
#include <algorithm>
#include <cmath>

#include "common/base/Log.h"
#include "common/bounded/SaturatingCast.h"
#include "data/SampleSource.h"
#include "geometry/DivideGuard.h"
#include "geometry/frame/FrameInfo.h"

namespace {

constexpr uint32_t kRowLookupKey = 0;
constexpr size_t kOisValues = 3;
constexpr double kOisUnitsPerPixel = 0.001;

// Time of grid row `row` plus `offset`, microseconds; the row part in single precision.
int64_t RowTime(const GridInfo& grid, int32_t row, int32_t offset) {
    const float fromFirstRow = grid.rowTime * static_cast<float>(row) + static_cast<float>(offset);
    return eis::SaturatingTrunc<int64_t>(grid.firstRowTime + static_cast<double>(fromFirstRow));
}

// The answer of `processor` to `record` as the query, asked through the kept `query`; null
// when there is no processor or no query record (`record` then keeps its values).
template <typename Record>
const Record* AskRow(dataProcess* processor, const Record& record, RowQuery<Record>& query) {
    if (processor == nullptr) {
        return nullptr;
    }
    Record* sent = query.Next();
    if (sent == nullptr) {
        return nullptr;
    }
    *sent = record;
    return query.Ask(*processor, kRowLookupKey);
}

// Copies an OIS record whose value list has its capacity already: no allocation.
void CopyOisRecord(const OisDataStruct& from, OisDataStruct& to) {
    to.sensorId = from.sensorId;
    to.timeStamp = from.timeStamp;
    to.data.assign(from.data.begin(), from.data.end());
    to.dataStatus = from.dataStatus;
}

}  // namespace

int frameInfo::FindGyroGridData(const SampleSource& source, int32_t dataType, int32_t offset) {
    if (!m_gridInfo) {
        EIS_LOGE("frameInfo: grid of the frame is missing");
        return 1;
    }
    // Rows are refilled in place.
    m_gyroGrid.resize(static_cast<size_t>(std::max(m_gridInfo->gridHnum, 0)));
    const std::shared_ptr<dataProcess> processor = source.FindProcessor(dataType);
    for (int32_t row = 0; row < m_gridInfo->gridHnum; ++row) {
        GyroDataStruct& record = m_gyroGrid[static_cast<size_t>(row)];
        record = GyroDataStruct{};
        record.timeStamp = RowTime(*m_gridInfo, row, offset);
        if (const GyroDataStruct* answer = AskRow(processor.get(), record, m_gyroQuery)) {
            record = *answer;
        }
        EIS_LOGD_IF(g_switch.log.frameInfo, "gyroGrid: timeStamp [%llu], X [%lf], Y [%lf], Z [%lf]",
                    static_cast<unsigned long long>(record.timeStamp), record.x, record.y,
                    record.z);
    }
    return 0;
}

int frameInfo::FindOisGridData(const SampleSource& source, int32_t dataType, int32_t offset) {
    if (oisFlag == 0) {
        return 0;
    }
    if (!m_gridInfo || !m_padFree) {
        EIS_LOGE("frameInfo: grid or margin of the frame is missing");
        return 1;
    }
    // Rows are refilled in place: their value lists keep their capacity from frame to frame.
    m_oisGrid.resize(static_cast<size_t>(std::max(m_gridInfo->gridHnum, 0)));
    const std::shared_ptr<dataProcess> processor = source.FindProcessor(dataType);
    const double zoom = EIS_GUARD_DIVISOR(static_cast<double>(m_padFree->zoomFactor));
    // OIS values to source-image pixels of the band the image uses.
    const double oisFactor = kOisUnitsPerPixel * m_padFree->srcW / zoom;
    for (int32_t row = 0; row < m_gridInfo->gridHnum; ++row) {
        OisDataStruct& record = m_oisGrid[static_cast<size_t>(row)];
        record.sensorId = static_cast<uint32_t>(m_frameStruct.sensorId);
        record.timeStamp = static_cast<uint64_t>(RowTime(*m_gridInfo, row, offset));
        record.data.assign(kOisValues, 0.0);
        record.dataStatus = 0;
        if (const OisDataStruct* answer = AskRow(processor.get(), record, m_oisQuery)) {
            CopyOisRecord(*answer, record);
        }
        for (double& value : record.data) {
            value *= oisFactor;
        }
        const auto value = [&record](size_t k) {
            return k < record.data.size() ? record.data[k] : 0.0;
        };
        EIS_LOGD_IF(g_switch.log.frameInfo,
                    "oisGrid: timeStamp [%llu], sensorId [%d], data_0 [%lf], data_1 [%lf], data_2 "
                    "[%lf], oisFactor [%lf]",
                    static_cast<unsigned long long>(record.timeStamp),
                    static_cast<int>(record.sensorId), value(0), value(1), value(2),
                    m_padFree->srcW / (zoom * 1000.0));
    }
    return 0;
}
