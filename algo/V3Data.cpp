#include "algo/V3Data.h"

#include "common/base/Log.h"
#include "common/bounded/SaturatingCast.h"
#include "geometry/RowBlend.h"

namespace {

// Per-row OIS data: shift form (x, y) or rotation form (about x, y, z).
constexpr int32_t kOisShift = 2;
constexpr int32_t kOisRotation = 1;

template <typename T>
void WriteAt(kolm::NdimArray<T>& row, int32_t k, T value) {
    if (!row.isEmpty() && k >= 0 && static_cast<uint32_t>(k) < row.size()) {
        row.data()[k] = value;
    }
}

// The grid records around image row `row`: weights in single precision, a row beyond the grid
// blending the end record with itself.
RowBlend BlendAt(float rowCoord, size_t count) {
    return BlendRows(rowCoord, count, RowClamp::kIndices, WeightPrecision::kSingle);
}

struct Triple {
    double x;
    double y;
    double z;
};

float RowCoord(const frameInfo& frame, float row) {
    return frame.m_gridInfo ? frame.m_gridInfo->GetRowCoord(row) : 0.0f;
}

// Gyro angles at image row `row`, interpolated between grid rows.
Triple SampleGyro(const frameInfo& frame, float row) {
    const std::vector<GyroDataStruct>& grid = frame.m_gyroGrid;
    if (grid.empty()) {
        return Triple{0.0, 0.0, 0.0};
    }
    const RowBlend b = BlendAt(RowCoord(frame, row), grid.size());
    const GyroDataStruct& lo = grid[b.lower];
    const GyroDataStruct& hi = grid[b.upper];
    return Triple{b.Mix(lo.x, hi.x), b.Mix(lo.y, hi.y), b.Mix(lo.z, hi.z)};
}

double ValueOf(const OisDataStruct& record, size_t v) {
    return v < record.data.size() ? record.data[v] : 0.0;
}

// OIS values a, b, e at image row `row`; values a record lacks count as 0.
Triple SampleOis(const frameInfo& frame, float row) {
    const std::vector<OisDataStruct>& grid = frame.m_oisGrid;
    if (grid.empty()) {
        return Triple{0.0, 0.0, 0.0};
    }
    const RowBlend b = BlendAt(RowCoord(frame, row), grid.size());
    double v[3];
    for (size_t i = 0; i < 3; ++i) {
        v[i] = b.Mix(ValueOf(grid[b.lower], i), ValueOf(grid[b.upper], i));
    }
    return Triple{v[0], v[1], v[2]};
}

void StoreRotation(kolm::NdimArray<double> (&axes)[3], int32_t k, const Triple& gyro) {
    WriteAt(axes[kAxisX], k, -gyro.y);
    WriteAt(axes[kAxisY], k, -gyro.x);
    WriteAt(axes[kAxisZ], k, -gyro.z);
}

// With OIS on, the shift outputs start at 0; the shift form fills them, the rotation form adds
// the lens rotation to the gyro rotation `gyro` at that row. The lens moves the image on top of
// the camera (the warp removes gyro + lens), so the crop corners are bounded against both: taking
// the lens rotation alone would bound the absolute smoothed rotation and pin a pan at the margin.
void OisStep(const frameInfo& frame, float row, int32_t k, const Triple& gyro,
             kolm::NdimArray<double> (&ois)[2], kolm::NdimArray<double> (&rotation)[3]) {
    if (frame.oisFlag == 0) {
        return;
    }
    Triple v = SampleOis(frame, row);
    WriteAt(ois[kAxisX], k, 0.0);
    WriteAt(ois[kAxisY], k, 0.0);
    if (frame.oisFlag == kOisShift) {
        WriteAt(ois[kAxisX], k, -v.x);
        WriteAt(ois[kAxisY], k, -v.y);
    } else if (frame.oisFlag == kOisRotation) {
        StoreRotation(rotation, k, Triple{gyro.x + v.x, gyro.y + v.y, gyro.z + v.z});
    }
}

}  // namespace

void V3DATA::InitWindow(int32_t delayNum, int32_t n) {
    m_delayNum = delayNum;
    m_windowNum = n;
    const kolm::NdimShape shape{1, n};
    for (int32_t k = 0; k < 3; ++k) {
        m_data.midRot[k].resizeFast(shape);
        m_data.startRot[k].resizeFast(shape);
        m_data.endRot[k].resizeFast(shape);
    }
    for (int32_t k = 0; k < 2; ++k) {
        m_data.oisStart[k].resizeFast(shape);
        m_data.oisEnd[k].resizeFast(shape);
    }
    for (kolm::NdimArray<double>* row :
         {&m_data.padX, &m_data.padY, &m_data.padXCopy, &m_data.padYCopy, &m_data.focalLength}) {
        row->resizeFast(shape);
    }
    for (kolm::NdimArray<int32_t>* row :
         {&m_data.inWidth, &m_data.inHeight, &m_data.cropWidth, &m_data.cropHeight}) {
        row->resizeFast(shape);
    }
    m_data.satRecords.resize(n > 0 ? static_cast<size_t>(n) : 0, SatRecord{});
}

void V3DATA::prepareAgloV3Data(const FrameRing& ring, int64_t cur) {
    if (ring.size() < static_cast<size_t>(kFrameRingSize) || cur < 0) {
        EIS_LOGE("frame ring of %zu records, frame %lld: window not sampled\n", ring.size(),
                 static_cast<long long>(cur));
        return;
    }
    for (int32_t i = 0; i < m_windowNum; ++i) {
        const frameInfo& frame = ring.Back(cur, i);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            SamplePath(frame, i);
        }
        CopyGeometry(frame, i);
    }
}

void V3DATA::SamplePath(const frameInfo& frame, int32_t slot) {
    const int32_t k = m_windowNum - 1 - slot;
    float height = frame.m_cropInfo ? frame.m_cropInfo->cropData.srcH : 0.0f;
    float padH = frame.m_padFree ? static_cast<float>(frame.m_padFree->padH) : 0.0f;
    const float startRow = padH;
    const float endRow = height - padH;
    const float middleRow = 0.5f * height;

    const Triple startGyro = SampleGyro(frame, startRow);
    StoreRotation(m_data.startRot, k, startGyro);
    OisStep(frame, startRow, k, startGyro, m_data.oisStart, m_data.startRot);
    const Triple endGyro = SampleGyro(frame, endRow);
    StoreRotation(m_data.endRot, k, endGyro);
    OisStep(frame, endRow, k, endGyro, m_data.oisEnd, m_data.endRot);
    StoreRotation(m_data.midRot, k, SampleGyro(frame, middleRow));
}

void V3DATA::CopyGeometry(const frameInfo& frame, int32_t slot) {
    const int32_t k = m_windowNum - 1 - slot;
    if (frame.m_cropInfo) {
        const CropStruct& crop = frame.m_cropInfo->cropData;
        WriteAt(m_data.inWidth, k, eis::SaturatingTrunc<int32_t>(crop.srcW));
        WriteAt(m_data.inHeight, k, eis::SaturatingTrunc<int32_t>(crop.srcH));
        WriteAt(m_data.cropWidth, k, eis::SaturatingTrunc<int32_t>(crop.dstW));
        WriteAt(m_data.cropHeight, k, eis::SaturatingTrunc<int32_t>(crop.dstH));
    }
    WriteAt(m_data.focalLength, k, static_cast<double>(frame.m_frameStruct.focalLength));
    if (frame.m_padFree) {
        double padW = frame.m_padFree->padW;
        double padH = frame.m_padFree->padH;
        WriteAt(m_data.padX, k, padW);
        WriteAt(m_data.padXCopy, k, padW);
        WriteAt(m_data.padY, k, padH);
        WriteAt(m_data.padYCopy, k, padH);
    }
    if (frame.m_satInfo && k >= 0 && static_cast<size_t>(k) < m_data.satRecords.size()) {
        SatRecord& record = m_data.satRecords[k];
        record.timeStamp = frame.m_satInfo->timeStamp;
        for (size_t v = 0; v < 9; ++v) {
            record.matrix[v] = frame.m_satInfo->satMatrix[v];
        }
    }
}

void V3DataInter::prepareAgloV3Data(const FrameRing& ring, int64_t cur) {
    if (ring.size() < static_cast<size_t>(kFrameRingSize) || cur < 0) {
        EIS_LOGE("frame ring of %zu records, frame %lld: window not sampled\n", ring.size(),
                 static_cast<long long>(cur));
        return;
    }
    const int32_t slots = m_windowNum < kMaxInterSlots ? m_windowNum : kMaxInterSlots;
    for (int32_t i = 0; i < slots; ++i) {
        const frameInfo& frame = ring.Back(cur, 2 * static_cast<int64_t>(i));
        SamplePath(frame, i);
        CopyGeometry(frame, i);
    }
}
