// The record of one video frame in the core's ring: crop, margin, grid, per-row sensor samples,
// the smoothed rotation written back by the smoothing algorithm, and the warp computed from it.
// Copies share the held objects.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "api/base/RetCode.h"
#include "data/GyroDataStruct.h"
#include "data/OisDataStruct.h"
#include "geometry/CropInfo.h"
#include "geometry/FaceInfo.h"
#include "geometry/FovCompensate.h"
#include "geometry/FrameStruct.h"
#include "geometry/GridInfo.h"
#include "geometry/LensDistortion.h"
#include "geometry/Matrix3.h"
#include "geometry/PadFree.h"
#include "geometry/Point2.h"
#include "geometry/SATInfo.h"
#include "geometry/WarpInfo.h"
#include "geometry/WarpResult.h"

class DataFlow;
class FeatureInfo;

class frameInfo {
  public:
    frameInfo();
    frameInfo(const frameInfo&) = default;
    frameInfo& operator=(const frameInfo&) = default;
    virtual ~frameInfo();

    // The smoothed rotation at the frame centre (x, y, z of `rotation`), stamped like the centre
    // gyro value.
    void AcceptSmoothedRotation(const GyroDataStruct& rotation);

    // Row samples: one gyro (OIS) record per grid row at the row's time plus `offset` (us).
    int FindGyroGridData(const DataFlow& dataManager, int32_t dataType, int32_t offset);
    int FindOisGridData(const DataFlow& dataManager, int32_t dataType, int32_t offset);

    // The warp of the frame from its smoothed rotation: both paths, matrices and grids.
    int CalculateFrameWarp();
    void FillSmoothedRows();
    // Per-row matrices into `rows` and the frame matrix into `frameMatrix`; mode 1 puts the
    // stabilisation into the frame matrix and only the readout correction into the rows.
    int BuildRowRotations(std::vector<Matrix3>& rows, std::vector<Matrix3>& frameMatrix, int mode);
    // Warps every grid point through `rows` into `result`.
    int CalculateWarpGrid(const std::vector<Matrix3>& rows, WarpResult& result, bool rowOffsetsOn,
                          bool ers, float pixelFactorX, float pixelFactorY);
    // centerMatrix of the main result from the difference to another frame's centre row.
    int CalCenterStabMatrix(const std::vector<GyroDataStruct>& rows);

    // Corner displacements of the frame due for output.
    int OutputWarpCorners();
    int getWarpCorners(const WarpResult& result);
    // Displacement of an output-image point, blended from the grid of `result`. Returns 1 with a
    // zero displacement when the point's cell has no complete set of neighbours.
    int CalWarpPointCoord(const Point2f& point, const WarpResult& result, Point2f& out) const;

    // Panning flags from the change of the smoothed centre rotation since `previous`.
    // RC_Success, or RC_Error with the flags unchanged when a normaliser vanishes.
    RetCode PanningJudge(const GyroDataStruct& previous);
    // Face panning ratio and rolling-shutter factors, when the frame's face switch is 1.
    int UpdateFaceFactor(const GyroDataStruct& previous, int32_t count);

    std::shared_ptr<cropInfo> m_cropInfo;
    std::shared_ptr<PadFree> m_padFree;
    std::shared_ptr<GridInfo> m_gridInfo;
    std::vector<GyroDataStruct> m_gyroGrid;  // one per grid row
    std::vector<OisDataStruct> m_oisGrid;    // one per grid row
    std::shared_ptr<FeatureInfo> m_featureInfo;
    std::vector<Matrix3> m_rowRotations;     // per-row warp matrices
    std::vector<Matrix3> m_stabMatrix;       // frame matrix, rolling-shutter path
    std::vector<Matrix3> m_stabMatrixNoErs;  // frame matrix, uncorrected path
    std::vector<Point2d> m_rowOffsets;       // per-row translation of the feature path
    std::shared_ptr<WarpInfo> m_warpInfo;
    std::vector<Point2f> m_cornerDiff;  // output corners LT, RT, RB, LB
    WarpResult m_warpResult;
    WarpResult m_warpResultNoErs;
    FrameStruct m_frameStruct;
    std::shared_ptr<LensDistortion> m_lensDistortion;
    std::shared_ptr<FovCompensate> m_fovCompensate;
    std::shared_ptr<SATInfo> m_satInfo;
    std::shared_ptr<FaceInfo> m_faceInfo;
    uint8_t m_isPannningRotX = 0;
    uint8_t m_isPannningRotY = 0;
    int32_t fovcFlag = 0;  // 0 off, 1 on
    int32_t ldcFlag = 0;   // 0 off, non-zero on
    int32_t satFlag = 0;   // 0 off, 1 on
    int32_t disFlag = 0;   // 0 off, 1 or 2 on
    int32_t oisFlag = 0;   // 0 off, 1 OIS as rotation, 2 OIS as shift
    int32_t ersFlag = 0;   // 0 off, 1 rolling-shutter correction
    OisDataStruct m_centerOis;
    GyroDataStruct m_centerGyro;
    GyroDataStruct m_smoothedCenter;
    std::vector<GyroDataStruct> m_smoothedRows;
    std::vector<OisDataStruct> m_smoothedOisRows;

  private:
    bool HasWarpObjects(const char* function) const;
    void ApplyFaceFactor();
    OisShift RowOisShift(size_t row) const;
    RotationDelta RowDelta(size_t row, int mode) const;
    Point2f WarpPoint(const std::vector<Matrix3>& rows, const GridWarpGeometry& grid, float x,
                      float y, bool rowOffsetsOn, bool ers) const;
    Point2d RowOffsetAt(float rowCoord, int32_t rows) const;
    Matrix3 FrameMatrixOf(bool rowOffsetsOn) const;
};

// Grid rows and columns of the frame's warp (`FrameStruct` gridHnum, gridWnum as the request sets
// them).
constexpr int32_t kWarpGridRows = 27;
constexpr int32_t kWarpGridCols = 35;
