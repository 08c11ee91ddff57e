// Builds a frame record with the objects the warp needs, the crop and grid set, and every row's
// measured and smoothed rotation zero. Tests then change only what they look at.
#pragma once

#include <memory>

#include "geometry/frame/FrameInfo.h"

struct WarpFrameSetup {
    float srcW = 400.0f;
    float srcH = 300.0f;
    float dstW = 200.0f;
    float dstH = 150.0f;
    int rows = 9;
    int cols = 11;
    float focalLength = 512.0f;  // a power of two keeps shifts exact
};

inline frameInfo MakeWarpFrame(const WarpFrameSetup& setup = {}) {
    frameInfo frame;
    frame.m_cropInfo = std::make_shared<cropInfo>();
    frame.m_padFree = std::make_shared<PadFree>();
    frame.m_gridInfo = std::make_shared<GridInfo>();
    frame.m_warpInfo = std::make_shared<WarpInfo>();
    frame.m_satInfo = std::make_shared<SATInfo>();
    frame.m_faceInfo = std::make_shared<FaceInfo>();
    frame.m_lensDistortion = std::make_shared<LensDistortion>();
    frame.m_fovCompensate = std::make_shared<FovCompensate>();

    CropStruct& crop = frame.m_cropInfo->cropData;
    crop.ipefullWidth = crop.ipeoutWidth = setup.srcW;
    crop.ipefullHeight = crop.ipeoutHeight = setup.srcH;
    crop.srcW = crop.srcWCopy = setup.srcW;
    crop.srcH = crop.srcHCopy = setup.srcH;
    crop.dstW = crop.dstWOri = setup.dstW;
    crop.dstH = crop.dstHOri = setup.dstH;
    crop.padFreeDecayFactor = 1.0f;
    frame.m_padFree->InitPadFree(crop);
    frame.m_gridInfo->SetGridSize(setup.rows, setup.cols, *frame.m_padFree);

    frame.m_frameStruct.gridHnum = setup.rows;
    frame.m_frameStruct.gridWnum = setup.cols;
    frame.m_frameStruct.focalLength = setup.focalLength;
    frame.m_gyroGrid.assign(static_cast<size_t>(setup.rows), GyroDataStruct{});
    return frame;
}

// Position of grid point (row, col) as the grid defines it.
inline float GridX(const GridInfo& grid, int col) {
    return grid.stepX * static_cast<float>(col) - grid.offsetX;
}
inline float GridY(const GridInfo& grid, int row) {
    return grid.stepY * static_cast<float>(row) - grid.offsetY;
}
