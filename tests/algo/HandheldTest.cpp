// Behaviour of the smoothing on a handheld recording assembled by the real frame assembly: the
// delivered frames (read delayNum frames after their arrival, as the core reads them) must lose
// the tremor, follow the pan and keep the warped crop corners inside the margin.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "algo/AlgoFactory.h"
#include "algo/V3Algo.h"
#include "common/thread/mthread/MThread.h"
#include "tests/algo/AlgoRing.h"
#include "tests/algo/AlgoStream.h"
#include "tests/algo/HandheldScene.h"
#include "tests/algo/OneWorkerPool.h"

namespace {

constexpr int32_t kFrames = 360;
constexpr int32_t kSettle = 30;  // delivered frames left out of the measures

struct Delivered {
    double raw[3];
    double smoothed[3];
    Point2f corners[4];
    int32_t padW;
    int32_t padH;
};

// Displacement of the crop corners (LT, RT, RB, LB) through the frame's row matrices, before the
// grid clamps it to the margin.
void CropCornerShifts(const frameInfo& frame, Point2f out[4]) {
    const GridInfo& g = *frame.m_gridInfo;
    const CropStruct& crop = frame.m_cropInfo->cropData;
    const GridWarpGeometry grid{g.gridWnum, g.gridHnum, g.stepX,   g.stepY,
                                g.offsetX,  g.offsetY,  crop.srcW, crop.srcH};
    const float halfW = crop.dstW / 2.0f;
    const float halfH = crop.dstH / 2.0f;
    const Point2f corners[4] = {{-halfW, -halfH}, {halfW, -halfH}, {halfW, halfH}, {-halfW, halfH}};
    for (int c = 0; c < 4; ++c) {
        float x = corners[c].x;
        float y = corners[c].y;
        frame.m_warpInfo->InterpolationGridWarp(frame.m_rowRotations, grid, x, y, 1.0f);
        out[c] = {x - corners[c].x, y - corners[c].y};
    }
}

// Runs a stream of kFrames frames and returns what the caller would be given for each frame.
// `oisFlag` is given to every frame; the scene has no OIS samples, so its lens holds still.
std::vector<Delivered> Record(int32_t kind, MThreadPool* pool, int32_t oisFlag = 0) {
    const AlgoDelayConfig plan = PlanD10();
    HandheldScene scene;
    AlgoStream stream(kind, plan, pool, kind == 2 ? -1 : 0);
    FrameRing& ring = stream.ring;

    std::vector<Delivered> delivered;
    for (int32_t k = 0; k < kFrames; ++k) {
        scene.AssembleFrame(ring, k);
        ring.At(k).oisFlag = oisFlag;
        stream.Run(k);
        if (k < plan.delayNum) {
            continue;
        }
        const frameInfo& out = ring.Observed(k - plan.delayNum);
        const GyroDataStruct& raw = out.m_centerGyro;
        const GyroDataStruct& smoothed = out.m_smoothedCenter;
        Delivered d{{raw.x, raw.y, raw.z},
                    {smoothed.x, smoothed.y, smoothed.z},
                    {},
                    out.m_padFree->padW,
                    out.m_padFree->padH};
        CropCornerShifts(out, d.corners);
        delivered.push_back(d);
    }
    return delivered;
}

// Energy of the frame-to-frame second difference: the tremor, without the pan.
double HighFrequencyEnergy(const std::vector<Delivered>& frames, bool smoothed) {
    double energy = 0.0;
    for (size_t k = kSettle + 2; k < frames.size(); ++k) {
        for (int axis = 0; axis < 3; ++axis) {
            auto value = [&](size_t i) {
                return smoothed ? frames[i].smoothed[axis] : frames[i].raw[axis];
            };
            const double d2 = value(k) - 2.0 * value(k - 1) + value(k - 2);
            energy += d2 * d2;
        }
    }
    return energy;
}

// Least-squares slope of one axis of the smoothed path, per frame.
double SmoothedSlope(const std::vector<Delivered>& frames, int axis) {
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t k = kSettle; k < frames.size(); ++k) {
        const double x = static_cast<double>(k);
        const double y = frames[k].smoothed[axis];
        n += 1;
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

void ExpectStabilised(const std::vector<Delivered>& frames, const char* name, bool everyFrame) {
    SCOPED_TRACE(name);
    ASSERT_EQ(frames.size(), static_cast<size_t>(kFrames - 10));

    // (a) The tremor is gone from the delivered path.
    const double ratio = HighFrequencyEnergy(frames, true) / HighFrequencyEnergy(frames, false);
    std::printf("%s: high-frequency energy ratio smoothed/raw = %.4f\n", name, ratio);
    EXPECT_LT(ratio, 0.05);

    // (b) The pan is followed: same slope, never further away than the margin allows.
    const double panPerFrame = HandheldScene::kPanRate * HandheldScene::kFramePeriodUs * 1e-6;
    EXPECT_NEAR(SmoothedSlope(frames, 1), panPerFrame, 0.02 * panPerFrame);
    for (size_t k = kSettle; k < frames.size(); ++k) {
        EXPECT_LT(std::fabs(frames[k].smoothed[1] - frames[k].raw[1]),
                  HandheldScene::kSrcW - HandheldScene::kDstW)
            << k;
    }

    // (c) The crop corners of every solved frame stay inside the margin, up to the solver's
    // tolerance and the small-angle model of the constraints (half a pixel). Kind 2 solves every
    // other frame (those of the runs' parity); the frames in between take the mean rotation of
    // their neighbours, which no constraint covers: their excess is only reported.
    float largest[2] = {0.0f, 0.0f};
    float largestBetween = 0.0f;
    for (size_t k = 0; k < frames.size(); ++k) {
        const bool solved = everyFrame || k % 2 == 0;
        for (const Point2f& corner : frames[k].corners) {
            const float overX = std::fabs(corner.x) - static_cast<float>(frames[k].padW);
            const float overY = std::fabs(corner.y) - static_cast<float>(frames[k].padH);
            if (!solved) {
                largestBetween = std::fmax(largestBetween, std::fmax(overX, overY));
                continue;
            }
            EXPECT_LE(overX, 0.5f) << "frame " << k;
            EXPECT_LE(overY, 0.5f) << "frame " << k;
            largest[0] = std::fmax(largest[0], std::fabs(corner.x));
            largest[1] = std::fmax(largest[1], std::fabs(corner.y));
        }
    }
    std::printf("%s: largest corner shift of a solved frame %.2f x %.2f px (margins %d x %d)\n",
                name, largest[0], largest[1], frames.back().padW, frames.back().padH);
    if (!everyFrame) {
        std::printf("%s: largest excess over the margin of a frame in between %.2f px\n", name,
                    largestBetween);
    }
    // The constraints are active: the tremor alone would take the corners past the margin.
    EXPECT_GT(largest[1], 0.9f * static_cast<float>(frames.back().padH));
}

TEST(Handheld, BothKindsRemoveTheTremorFollowThePanAndKeepTheCorners) {
    PoolPtr pool = OneWorker();
    ASSERT_NE(pool, nullptr);
    const std::vector<Delivered> worker = Record(1, pool.get());
    ExpectStabilised(worker, "kind 1", true);
    ExpectStabilised(Record(2, pool.get()), "kind 2", false);

    // (d) Kind 1 on the worker and forced onto the caller's thread give the same frames.
    const std::vector<Delivered> inlined = Record(1, nullptr);
    ASSERT_EQ(worker.size(), inlined.size());
    for (size_t k = 0; k < worker.size(); ++k) {
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_EQ(worker[k].smoothed[axis], inlined[k].smoothed[axis]) << k;
        }
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(worker[k].corners[c].x, inlined[k].corners[c].x) << k;
            EXPECT_EQ(worker[k].corners[c].y, inlined[k].corners[c].y) << k;
        }
    }
}

}  // namespace

// A lens in rotation form that holds still changes nothing: its rotation comes on top of the
// camera's at the crop rows, so the corners stay bounded against the camera path and the pan is
// followed (taking the lens rotation alone would bound the absolute path and pin it at the margin).
TEST(Handheld, StillLensInRotationFormKeepsThePathOfACameraWithoutOis) {
    const std::vector<Delivered> withoutOis = Record(1, nullptr);
    const std::vector<Delivered> stillLens = Record(1, nullptr, /*oisFlag=*/1);
    ASSERT_EQ(withoutOis.size(), stillLens.size());
    for (size_t k = 0; k < withoutOis.size(); ++k) {
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_EQ(withoutOis[k].smoothed[axis], stillLens[k].smoothed[axis]) << k;
        }
    }
    ExpectStabilised(stillLens, "kind 1, still lens in rotation form", true);
}
