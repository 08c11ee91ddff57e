// A frame at the library's real warp size (27 x 35 grid over a 3840 x 2160 source cropped to
// 3456 x 1944) with a camera shaking during the readout, OIS active and rolling-shutter
// correction on: the per-frame workload of the warp.
#pragma once

#include "tests/geometry/WarpFrameFixture.h"

inline frameInfo MakeShakingFrame(int oisFlag) {
    WarpFrameSetup setup;
    setup.srcW = 3840.0f;
    setup.srcH = 2160.0f;
    setup.dstW = 3456.0f;
    setup.dstH = 1944.0f;
    setup.rows = kWarpGridRows;
    setup.cols = kWarpGridCols;
    setup.focalLength = 3000.0f;
    frameInfo frame = MakeWarpFrame(setup);
    frame.ersFlag = 1;
    frame.oisFlag = oisFlag;
    frame.disFlag = 1;
    for (size_t i = 0; i < frame.m_gyroGrid.size(); ++i) {
        const double t = static_cast<double>(i);
        frame.m_gyroGrid[i].x = 0.002 + 1e-4 * t;
        frame.m_gyroGrid[i].y = -0.001 + 5e-5 * t;
        frame.m_gyroGrid[i].z = 3e-5 * t;
        OisDataStruct ois;
        ois.data = oisFlag == 1 ? std::vector<double>{1e-4 * t, -2e-4, 5e-5}
                                : std::vector<double>{0.5 * t, -3.0};
        frame.m_oisGrid.push_back(ois);
    }
    frame.m_smoothedCenter.x = 0.003;
    frame.m_smoothedCenter.y = -0.0005;
    return frame;
}
