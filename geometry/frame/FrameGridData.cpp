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

// Fills `row` with the answer of `processor` to the query `setQuery` writes, asked through the
// kept `query`, by `copy` (a record into a row); true then. false when there is no processor,
// no query record or no answer: `row` then holds the query itself.
template <typename Record, typename SetQuery, typename Copy>
bool FetchRow(dataProcess* processor, RowQuery<Record>& query, Record& row,
              const SetQuery& setQuery, const Copy& copy) {
    Record* sent = processor != nullptr ? query.Next() : nullptr;
    if (sent != nullptr) {
        setQuery(*sent);
        const Record* answer = query.Ask(*processor, kRowLookupKey);
        if (answer != nullptr) {
            copy(*answer, row);
            return true;
        }
    }
    setQuery(row);
    return false;
}

// Copies an OIS record into a row whose value list has grown already (no allocation), the
// values times `factor`.
void CopyScaledOisRecord(const OisDataStruct& from, double factor, OisDataStruct& to) {
    to.sensorId = from.sensorId;
    to.timeStamp = from.timeStamp;
    const size_t count = from.data.size();
    to.data.resize(count);
    for (size_t k = 0; k < count; ++k) {
        to.data[k] = from.data[k] * factor;
    }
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
        const int64_t time = RowTime(*m_gridInfo, row, offset);
        FetchRow(
            processor.get(), m_gyroQuery, record,
            [time](GyroDataStruct& query) {
                query = GyroDataStruct{};
                query.timeStamp = time;
            },
            [](const GyroDataStruct& from, GyroDataStruct& to) { to = from; });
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
    const auto sensorId = static_cast<uint32_t>(m_frameStruct.sensorId);
    for (int32_t row = 0; row < m_gridInfo->gridHnum; ++row) {
        OisDataStruct& record = m_oisGrid[static_cast<size_t>(row)];
        const auto time = static_cast<uint64_t>(RowTime(*m_gridInfo, row, offset));
        const bool answered = FetchRow(
            processor.get(), m_oisQuery, record,
            [sensorId, time](OisDataStruct& query) {
                query.sensorId = sensorId;
                query.timeStamp = time;
                query.data.assign(kOisValues, 0.0);
                query.dataStatus = 0;
            },
            [oisFactor](const OisDataStruct& from, OisDataStruct& to) {
                CopyScaledOisRecord(from, oisFactor, to);
            });
        if (!answered) {
            for (double& value : record.data) {
                value *= oisFactor;
            }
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
