// The record of one video frame in the core's ring: crop, margin, grid, per-row sensor samples,
// the smoothed rotation written back by the smoothing algorithm, and the warp computed from it.
// Copies share the held objects.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/base/RetCode.h"
#include "data/GyroDataStruct.h"
#include "data/OisDataStruct.h"
#include "data/RowQuery.h"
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

class FeatureInfo;
class SampleSource;

// The six control flags of a frame, in this order.
enum ControlFlagIndex : size_t {
    kFovcFlag = 0,
    kLdcFlag,
    kSatFlag,
    kDisFlag,
    kOisFlag,
    kErsFlag,
    kControlFlagCount,
};
using ControlFlags = std::array<int32_t, kControlFlagCount>;

class frameInfo {
  public:
    // FrameInfo.cpp: life, the smoothed rotation, panning and face factor.
    frameInfo();
    frameInfo(const frameInfo&) = default;
    frameInfo& operator=(const frameInfo&) = default;
    virtual ~frameInfo();
    // The smoothed rotation at the frame centre (x, y, z of `rotation`), stamped like the centre
    // gyro value.
    void AcceptSmoothedRotation(const GyroDataStruct& rotation);
    // Panning flags from the change of the smoothed centre rotation since `previous`.
    // RC_Success, or RC_Error with the flags unchanged when a normaliser vanishes.
    RetCode PanningJudge(const GyroDataStruct& previous);
    // Face panning ratio and rolling-shutter factors, when the frame's face switch is 1.
    int UpdateFaceFactor(const GyroDataStruct& previous, int32_t count);

    // FrameAssembly.cpp: assembly of the frame, called in this order per frame after
    // InitialFrameInfo once (then AcceptFrameInfo and AcceptGridData of FrameTiming.cpp).
    // Gives the record its objects (allocated without throwing). 1, with an error line, when
    // any is missing afterwards.
    int InitialFrameInfo();
    // Stores the flags; fresh FOV compensation, lens distortion, feature and alignment objects
    // where the flags ask for them, and each of the four its own flag. 1 when a fresh object
    // could not be made (the old one stays).
    int InitialControlFlag(const ControlFlags& flags);
    // Alignment matrix, focus record, distortion table and feature pairs of the frame.
    int AcceptSensorData(const SampleSource& source,
                         const std::shared_ptr<const FrameStruct>& frameParam,
                         const std::shared_ptr<const CropStruct>& cropParam);
    // The crop, with the window and pixel factors from the crop mode's strategy (skipped for a
    // mode without one), FOV compensation and lens distortion.
    int AcceptCropInfo(const std::shared_ptr<const CropStruct>& cropParam);
    // The margin chain over the frame's crop; a vanishing zoom factor becomes 1; the feature
    // displacement limit becomes pixels.
    int AcceptPadFree();

    // FrameTiming.cpp: grid and row timing.
    // Grid and row timing, unwarped grid positions, and the timing rescaled to the image band.
    int AcceptFrameInfo(const std::shared_ptr<const FrameStruct>& frameParam);
    // Per-row gyro and OIS samples and their values at the image centre row.
    int AcceptGridData(const SampleSource& source);

    // FrameGridData.cpp: row samples, one gyro (OIS) record per grid row at the row's time plus
    // `offset` (us).
    int FindGyroGridData(const SampleSource& source, int32_t dataType, int32_t offset);
    int FindOisGridData(const SampleSource& source, int32_t dataType, int32_t offset);

    // FrameFeature.cpp: the feature path.
    // Feature displacement of this frame against the previous frame `previous`, whose warp
    // `previousResult` the caller chooses, and the feature path step from it.
    int FetchFeaturePoint(const frameInfo& previous, const WarpResult& previousResult);
    // The digital path's margins from the corner displacement of this frame's warp.
    int UpdateWarpMargin();
    // One translation per grid row: the smoothed minus the measured feature path, interpolated
    // in time towards the older (tPrev, us) or newer (tNext) neighbour's path, times the
    // digital reduce factor.
    int CalRowOffsets(int64_t tPrev, int64_t tNext, double prevX, double prevY, double nextX,
                      double nextY);

    // FrameWarp.cpp: the warp of the frame from its smoothed rotation: both paths, matrices and
    // grids.
    int CalculateFrameWarp();
    // The same warp with its matrices and grids left for SettleWarp: the rows' smoothed path and
    // the face factor (which moves the gyro rows on every warp) are applied now, so the grids
    // SettleWarp computes are the ones CalculateFrameWarp would compute now. Nothing else they
    // read changes before the frame is next claimed, other than by a later warp of the frame,
    // which supersedes this one. For a frame that may be rewritten before it is read.
    int DeferFrameWarp();
    // Computes the matrices and grids of a deferred warp; nothing when none is pending. Called
    // before the frame's warp results are read.
    void SettleWarp();
    bool WarpPending() const { return m_warpPending; }
    // The frame's grid has been read for output (a frame written again after that is seldom read
    // again: only frame 0 goes out more than once, while the delay line fills).
    void MarkGridRead() { m_gridRead = true; }
    bool GridRead() const { return m_gridRead; }
    // A claimed slot holds a new frame: a warp deferred for the frame before is dropped.
    void ResetWarpState() {
        m_warpPending = false;
        m_gridRead = false;
    }
    // Matrices and grids computed by this process so far (both functions above).
    static uint64_t WarpsComputed();
    void FillSmoothedRows();
    // Per-row matrices into `rows` and the frame matrix into `frameMatrix`; mode 1 puts the
    // stabilisation into the frame matrix and only the readout correction into the rows.
    int BuildRowRotations(std::vector<Matrix3>& rows, std::vector<Matrix3>& frameMatrix, int mode);
    // Warps every grid point through `rows` into `result`.
    int CalculateWarpGrid(const std::vector<Matrix3>& rows, WarpResult& result, bool rowOffsetsOn,
                          bool ers, float pixelFactorX, float pixelFactorY);
    // centerMatrix of the main result from the difference to another frame's centre row.
    int CalCenterStabMatrix(const std::vector<GyroDataStruct>& rows);

    // FrameCorners.cpp: corner displacements of the frame due for output.
    int OutputWarpCorners();
    int getWarpCorners(const WarpResult& result);
    // Displacement of an output-image point, blended from the grid of `result`. Returns 1 with a
    // zero displacement when the point's cell has no complete set of neighbours.
    int CalWarpPointCoord(const Point2f& point, const WarpResult& result, Point2f& out) const;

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
    // Its refX and refY are written by AcceptFrameInfo alone, which keeps them while the grid
    // layout stays.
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
    bool m_warpPending = false;  // DeferFrameWarp ran, SettleWarp not yet
    bool m_gridRead = false;
    // The layout m_warpResult's reference grid was filled for.
    GridLayout m_referenceLayout;
    // Query records of the per-row lookups, reused from row to row and frame to frame.
    RowQuery<GyroDataStruct> m_gyroQuery;
    RowQuery<OisDataStruct> m_oisQuery;

    // FrameInfo.cpp
    bool HasWarpObjects(const char* function) const;
    bool HasObject(bool present, const char* what, const char* function) const;
    // FrameAssembly.cpp
    void FetchSatMatrix(const SampleSource& source, int64_t frameTime);
    // FrameTiming.cpp
    void FillReferenceGrid();
    void AcceptCenterValues();
    // FrameWarp.cpp
    void ApplyFaceFactor();
    OisShift RowOisShift(size_t row) const;
    RotationDelta RowDelta(size_t row, int mode) const;
    Point2f WarpPoint(const std::vector<Matrix3>& rows, const GridWarpGeometry& grid, float x,
                      float y, bool rowOffsetsOn, bool ers) const;
    // The feature path's row offset at fractional grid row `rowCoord`.
    Point2d RowOffsetAt(float rowCoord) const;
    Matrix3 FrameMatrixOf(bool rowOffsetsOn) const;
    // FrameCorners.cpp
    void CopyResultGeometry(WarpResult& result) const;
};

// Grid rows and columns of the frame's warp (`FrameStruct` gridHnum, gridWnum as the request sets
// them).
constexpr int32_t kWarpGridRows = 27;
constexpr int32_t kWarpGridCols = 35;
