// The warp of one frame along one path: where every grid point moves, the grid and crop it was
// computed on, and the frame matrices.
#pragma once

#include <cstdint>
#include <vector>

struct WarpResult {
    int32_t frameId = 0;
    int64_t timeStamp = 0;  // frame time as delivered, nanoseconds
    uint8_t valid = 0;
    std::vector<float> warpX;  // warped position of every grid point, row by row
    std::vector<float> warpY;
    std::vector<float> diffX;  // warped minus unwarped position
    std::vector<float> diffY;
    std::vector<float> refX;  // unwarped position: stepX * column - offsetX
    std::vector<float> refY;  // stepY * row - offsetY
    float srcW = 0.0f;
    float srcH = 0.0f;
    float dstW = 0.0f;
    float dstH = 0.0f;
    float eisExtra0 = 0.0f;  // the crop values after dstH
    float eisExtra1 = 0.0f;
    int32_t gridHnum = 0;
    int32_t gridWnum = 0;
    float stepY = 0.0f;
    float stepX = 0.0f;
    float offsetY = 0.0f;
    float offsetX = 0.0f;
    std::vector<double> stabMatrix;    // nine values: frame matrix of this path
    std::vector<double> centerMatrix;  // nine values: centre-row matrix
};
