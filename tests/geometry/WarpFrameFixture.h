// Builds a frame record with the objects the warp needs, the crop and grid set, and every row's
// measured and smoothed rotation zero. Tests then change only what they look at.
#pragma once

#include <memory>

#include "geometry/FrameInfo.h"

struct WarpFrameSpec {
    float srcW = 400.0f;
    float srcH = 300.0f;
    float dstW = 200.0f;
    float dstH = 150.0f;
    int rows = 9;
    int cols = 11;
    float focalLength = 512.0f;  // a power of two keeps shifts exact
};

inline frameInfo MakeWarpFrame(const WarpFrameSpec& spec = {}) {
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
    crop.ipefullWidth = crop.ipeoutWidth = spec.srcW;
    crop.ipefullHeight = crop.ipeoutHeight = spec.srcH;
    crop.srcW = crop.srcWCopy = spec.srcW;
    crop.srcH = crop.srcHCopy = spec.srcH;
    crop.dstW = crop.dstWOri = spec.dstW;
    crop.dstH = crop.dstHOri = spec.dstH;
    crop.padFreeDecayFactor = 1.0f;
    frame.m_padFree->InitPadFree(crop);
    frame.m_gridInfo->SetGridSize(spec.rows, spec.cols, *frame.m_padFree);

    frame.m_frameStruct.gridHnum = spec.rows;
    frame.m_frameStruct.gridWnum = spec.cols;
    frame.m_frameStruct.focalLength = spec.focalLength;
    frame.m_gyroGrid.assign(static_cast<size_t>(spec.rows), GyroDataStruct{});
    return frame;
}

// Position of grid point (row, col) as the grid defines it.
inline float GridX(const GridInfo& grid, int col) {
    return grid.stepX * static_cast<float>(col) - grid.offsetX;
}
inline float GridY(const GridInfo& grid, int row) {
    return grid.stepY * static_cast<float>(row) - grid.offsetY;
}
