// The feature-based algorithm with the stream's pool, driven as the core drives it: assemble the
// frame, run the algorithm, complete and read the output frame delayNum frames back while the
// worker may still be running. Also run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "algo/V3AlgoDigital.h"
#include "geometry/FeatureInfo.h"
#include "tests/algo/DigitalRun.h"
#include "tests/algo/OneWorkerPool.h"

namespace {

constexpr int32_t kFrames = 240;
constexpr int32_t kSettle = 30;  // delivered frames left out of the measure

// A gyro path that is smooth (slow, small rotations) and an image translation jitter of a few
// pixels at 3 to 6 Hz that the gyro does not see, as a gyro-to-image mismatch
// would leave it.
FeatureStreamSetup MismatchSetup() {
    FeatureStreamSetup setup;
    setup.gyro = {{0, 0.002, 0.3, 0.0}, {1, 0.003, 0.2, 1.0}, {2, 0.001, 0.25, 2.0}};
    setup.jitter = [](double t) {
        return Point2d{
            1.5 * std::sin(2.0 * M_PI * 4.7 * t) + 1.0 * std::sin(2.0 * M_PI * 3.1 * t + 1.0),
            1.2 * std::sin(2.0 * M_PI * 6.1 * t + 0.4) + 0.8 * std::sin(2.0 * M_PI * 3.7 * t)};
    };
    return setup;
}

// Per delivered frame and image row: the content translation the output still shows, that is
// the jitter at the row's read time minus the displacement with which the warp samples the
// source at that row (centre column).
using Residuals = std::vector<std::vector<Point2d>>;

void AppendResidual(const FeatureStream& stream, const frameInfo& out, int32_t frameId,
                    Residuals& residuals) {
    const GridInfo& grid = *out.m_gridInfo;
    const int32_t column = grid.gridWnum / 2;
    std::vector<Point2d> rows;
    for (int32_t i = 0; i < grid.gridHnum; ++i) {
        const double y = grid.stepY * static_cast<float>(i) - grid.offsetY;
        if (y < 100.0 || y > FeatureStream::kSrcH - 100.0) {
            continue;  // rows outside the delivered image
        }
        const size_t point = static_cast<size_t>(i * grid.gridWnum + column);
        const Point2d jitter = stream.JitterAt(frameId, y);
        rows.push_back({jitter.x - out.m_warpResult.diffX.at(point),
                        jitter.y - out.m_warpResult.diffY.at(point)});
    }
    residuals.push_back(rows);
}

// Runs the stream as the core does and returns the residual rows of every delivered frame.
Residuals Deliver(int32_t kind, MThreadPool* pool) {
    const AlgoDelayConfig plan = PlanD10();
    FeatureStream stream(MismatchSetup());
    FrameRing ring = EmptyRing();
    std::shared_ptr<EISAlgo> algorithm = CreateEISAlgo(kind);
    algorithm->SetPool(pool);
    algorithm->SetWorkerSlot(0);
    algorithm->SetDelayNum(plan.delayNum);
    algorithm->CreateRestriction();
    algorithm->SetFrameProcess(plan);
    EXPECT_TRUE(algorithm->IsThreaded());
    AlgoRunContext context;
    context.ring = &ring;
    context.algoInfo = DigitalWeights(plan.delayNum);

    Residuals residuals;
    for (int32_t k = 0; k < kFrames; ++k) {
        stream.AssembleFrame(ring, k);
        algorithm->AlgoRun(&ring, k, DumpPrefix(), nullptr, &context);
        if (k < plan.delayNum) {
            continue;
        }
        frameInfo& out = ring.Observed(k - plan.delayNum);
        out.OutputWarpCorners();
        EXPECT_EQ(out.m_cornerDiff.size(), 4u);
        AppendResidual(stream, out, k - plan.delayNum, residuals);
    }
    algorithm->WaitWorker();
    algorithm->SetPool(nullptr);
    return residuals;
}

// RMS of the frame-to-frame second difference of the residual: the jitter left in the output.
double ResidualJitter(const Residuals& residuals) {
    double sum = 0.0;
    size_t count = 0;
    for (size_t k = kSettle + 2; k < residuals.size(); ++k) {
        for (size_t i = 0; i < residuals[k].size(); ++i) {
            const double dx =
                residuals[k][i].x - 2.0 * residuals[k - 1][i].x + residuals[k - 2][i].x;
            const double dy =
                residuals[k][i].y - 2.0 * residuals[k - 1][i].y + residuals[k - 2][i].y;
            sum += dx * dx + dy * dy;
            ++count;
        }
    }
    return count > 0 ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
}

TEST(DigitalPathThreaded, FeatureJitterTheGyroDoesNotSeeIsCorrectedByKindThreeOnly) {
    PoolPtr pool = OneWorker();
    ASSERT_NE(pool, nullptr);
    const double gyroOnly = ResidualJitter(Deliver(1, pool.get()));
    const double withFeatures = ResidualJitter(Deliver(3, pool.get()));
    std::printf("residual row jitter (px): kind 1 %.3f, kind 3 %.3f, factor %.1f\n", gyroOnly,
                withFeatures, gyroOnly / withFeatures);
    EXPECT_GT(gyroOnly, 1.0) << "kind 1 leaves the jitter in";
    // Measured: 1.60 and 0.18 px, a factor of about 9. (Jitter near 10 Hz is removed less, by
    // a factor of about 4: one translation per frame, taken as the mean over the readout.)
    EXPECT_LT(withFeatures * 5.0, gyroOnly) << "kind 3 removes most of it";
}

TEST(DigitalPathThreaded, WorkerRunsGiveTheRunsOfTheCallersThread) {
    PoolPtr pool = OneWorker();
    ASSERT_NE(pool, nullptr);
    const AlgoDelayConfig plan = PlanD10();
    DigitalRun inlined(MismatchSetup(), plan);
    DigitalRun threaded(MismatchSetup(), plan);
    threaded.algorithm->SetPool(pool.get());
    threaded.algorithm->SetWorkerSlot(0);
    AlgoRunContext context;
    context.ring = &threaded.ring;
    context.algoInfo = threaded.info;
    const int32_t frames = 320;  // past one lap of the ring
    for (int32_t k = 0; k < frames; ++k) {
        inlined.Step(k);
        threaded.stream.AssembleFrame(threaded.ring, k);
        threaded.algorithm->AlgoRun(&threaded.ring, k, DumpPrefix(), nullptr, &context);
    }
    threaded.algorithm->WaitWorker();
    threaded.algorithm->SetPool(nullptr);
    EXPECT_EQ(threaded.algorithm->RunCount(), inlined.algorithm->RunCount());
    EXPECT_EQ(threaded.algorithm->RunCount(), (frames - 1 - 7) / 3 + 1);
    for (int32_t k = frames - kFrameRingSize; k < frames; ++k) {
        const frameInfo& a = inlined.Frame(k);
        const frameInfo& b = threaded.Frame(k);
        EXPECT_EQ(a.m_featureInfo->featPathX, b.m_featureInfo->featPathX) << k;
        EXPECT_EQ(a.m_featureInfo->digPathY, b.m_featureInfo->digPathY) << k;
        EXPECT_EQ(a.m_featureInfo->digReduceFactor, b.m_featureInfo->digReduceFactor) << k;
        EXPECT_EQ(a.m_warpResult.warpX, b.m_warpResult.warpX) << k;
        EXPECT_EQ(a.m_warpResult.warpY, b.m_warpResult.warpY) << k;
    }
}

}  // namespace
