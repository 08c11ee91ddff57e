// The smoothing algorithms on the caller's thread: factory, run phases, first runs, pinning and
// the write-back into frames.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "algo/AlgoFactory.h"
#include "algo/V3Algo.h"
#include "algo/V3AlgoInter.h"
#include "tests/algo/AlgoRing.h"

namespace {

// A slow sine on every axis, a few tenths of a degree.
RingScene Wobble() {
    RingScene scene;
    scene.motion = [](double t, double a[3]) {
        a[0] = 0.004 * std::sin(2.0 * t);
        a[1] = -0.003 * std::sin(1.3 * t + 0.5);
        a[2] = 0.002 * std::sin(0.7 * t);
    };
    return scene;
}

std::shared_ptr<V3Algo> Create(int32_t kind, const AlgoDelayConfig& plan) {
    std::shared_ptr<EISAlgo> algorithm = CreateEISAlgo(kind);
    EXPECT_NE(algorithm, nullptr);
    algorithm->SetDelayNum(plan.delayNum);
    algorithm->CreateRestriction();
    algorithm->SetFrameProcess(plan);
    return std::static_pointer_cast<V3Algo>(algorithm);
}

TEST(CreateEISAlgo, KindsOneAndTwoOnly) {
    EXPECT_EQ(CreateEISAlgo(0), nullptr);
    EXPECT_EQ(CreateEISAlgo(3), nullptr);
    EXPECT_EQ(CreateEISAlgo(-1), nullptr);
    std::shared_ptr<EISAlgo> gyro = CreateEISAlgo(1);
    std::shared_ptr<EISAlgo> inter = CreateEISAlgo(2);
    ASSERT_NE(gyro, nullptr);
    ASSERT_NE(inter, nullptr);
    EXPECT_EQ(dynamic_cast<V3AlgoInter*>(gyro.get()), nullptr);
    EXPECT_NE(dynamic_cast<V3AlgoInter*>(inter.get()), nullptr);
    EXPECT_EQ(gyro->WorkerSlot(), -1);
    EXPECT_EQ(gyro->Pool(), nullptr);
    EXPECT_EQ(static_cast<V3Algo*>(gyro.get())->OsqpRetStatus(), 1);
}

TEST(V3Algo, RunsAtFramesSevenTenThirteenForDelayTenStepThree) {
    std::shared_ptr<V3Algo> algorithm = Create(1, PlanD10());
    for (int32_t frame = 0; frame <= 16; ++frame) {
        const bool runs = frame == 7 || frame == 10 || frame == 13 || frame == 16;
        EXPECT_EQ(algorithm->GetPhase(frame) == 0, runs) << frame;
    }
    // Kind 2 runs every 2 x calStep frames.
    std::shared_ptr<V3Algo> inter = Create(2, PlanD10());
    for (int32_t frame = 0; frame <= 16; ++frame) {
        EXPECT_EQ(inter->GetPhase(frame) == 0, frame == 4 || frame == 10 || frame == 16) << frame;
    }
    // calStep 0 (delay 0): every frame.
    std::shared_ptr<V3Algo> every = Create(1, Plan(0, 0, 2));
    for (int32_t frame = 0; frame <= 5; ++frame) {
        EXPECT_EQ(every->GetPhase(frame), 0) << frame;
    }
}

TEST(V3Algo, InlineRunWritesTheOutputFramesAndCountsTheRun) {
    const RingScene scene = Wobble();
    FrameRing ring = EmptyRing();
    std::shared_ptr<V3Algo> algorithm = Create(1, PlanD10());
    AlgoRunContext context;
    context.ring = &ring;
    context.algoInfo = DefaultWeights(10);
    for (int32_t frame = 0; frame <= 7; ++frame) {
        FillFrame(ring, frame, scene);
        algorithm->AlgoRun(&ring, frame, nullptr, nullptr, &context);
        EXPECT_EQ(algorithm->RunCount(), frame == 7 ? 1 : 0);
    }
    EXPECT_EQ(algorithm->OsqpRetStatus(), 1);
    ASSERT_EQ(algorithm->OutputPath().size(), 8u);  // indexes 7..14
    EXPECT_EQ(algorithm->PinnedValues().size(), 2u);
    for (int32_t frame = 0; frame <= 7; ++frame) {
        const frameInfo& f = ring[frame];
        EXPECT_EQ(f.m_smoothedCenter.x, algorithm->OutputPath()[frame].x) << frame;
        // Close to the raw path: the tremor is slow and well inside the margins.
        EXPECT_NEAR(f.m_smoothedCenter.x, f.m_centerGyro.x, 2e-3) << frame;
        EXPECT_NEAR(f.m_smoothedCenter.y, f.m_centerGyro.y, 2e-3) << frame;
        EXPECT_EQ(f.m_warpResult.centerMatrix.size(), 9u) << frame;
    }
    EXPECT_EQ(context.algorithm, nullptr) << "no hand-off on the caller's thread";
}

}  // namespace
