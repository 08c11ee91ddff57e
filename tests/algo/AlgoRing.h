// A frame ring for the algorithm tests: every frame built with the warp objects, its per-row gyro
// angles taken from a motion function of time, and the usual delay plan and weights.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>

#include "algo/AlgoInfo.h"
#include "algo/FrameProcess.h"
#include "geometry/frame/FrameRing.h"
#include "tests/geometry/WarpFrameFixture.h"

// Gyro angles (radians) about x, y and z at time t (seconds).
using Motion = std::function<void(double t, double angles[3])>;

struct RingScene {
    WarpFrameSetup setup{1920.0f, 1080.0f, 1728.0f, 972.0f, 9, 11, 1500.0f};
    double framePeriod = 1.0 / 30.0;  // seconds
    double readout = 0.02;            // seconds from the first to the last grid row
    Motion motion = [](double, double angles[3]) { angles[0] = angles[1] = angles[2] = 0.0; };
};

inline FrameRing EmptyRing() {
    return FrameRing(static_cast<size_t>(kFrameRingSize));
}

// Writes frame k of the scene into its ring entry.
inline void FillFrame(FrameRing& ring, int32_t k, const RingScene& scene) {
    frameInfo frame = MakeWarpFrame(scene.setup);
    frame.m_frameStruct.frameId = k;
    const size_t rows = frame.m_gyroGrid.size();
    for (size_t i = 0; i < rows; ++i) {
        const double t = k * scene.framePeriod +
                         scene.readout * static_cast<double>(i) / static_cast<double>(rows - 1);
        double a[3];
        scene.motion(t, a);
        frame.m_gyroGrid[i].x = a[0];
        frame.m_gyroGrid[i].y = a[1];
        frame.m_gyroGrid[i].z = a[2];
    }
    frame.m_centerGyro = frame.m_gyroGrid[rows / 2];
    ring.Claim(k) = frame;
}

// The core's plan for delayNum 10 and solve step 3 (stream type 1): n = 15, output 7..14.
inline AlgoDelayConfig PlanD10() {
    return AlgoDelayConfig{10, 3, 7, 7, 2, 15};
}

// The core's plan for delay D, solve step R and pinned count `history`.
inline AlgoDelayConfig Plan(int32_t D, int32_t R, int32_t history) {
    const int32_t horizon = D - R > 5 ? D - R : 5;
    return AlgoDelayConfig{D, R, D - R, horizon, history, horizon + (D - R) + 1};
}

// The tuning's default path weights: wr 1, w1 5, w2 20, w3 20, weight mode 6.
inline AlgoInfo DefaultWeights(int32_t delayNum) {
    AlgoInfo info{};
    info.delayNum = delayNum;
    for (int32_t k = 0; k < 3; ++k) {
        info.path3D[k] = {5.0f, 20.0f, 20.0f, 0.0f, 1.0f};
    }
    info.weightMode = 6.0f;
    return info;
}
