// The feature-based algorithm on the test thread: forwarding to its gyro path, the tripod bypass,
// the not-threaded branch, the reduce factor, the margins and the solve outcomes of a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "algo/V3AlgoDigital.h"
#include "geometry/FeatureInfo.h"
#include "tests/algo/DigitalRun.h"

namespace {

// Translation jitter of a few pixels at hand-tremor frequencies.
Point2d Jitter(double t) {
    return {1.5 * std::sin(2.0 * M_PI * 4.7 * t) + 1.0 * std::sin(2.0 * M_PI * 11.3 * t + 1.0),
            1.2 * std::sin(2.0 * M_PI * 6.1 * t + 0.4) + 0.8 * std::sin(2.0 * M_PI * 9.7 * t)};
}

FeatureStreamSetup JitterySetup() {
    FeatureStreamSetup setup;
    setup.gyro = {{0, 0.002, 0.3, 0.0}, {1, 0.003, 0.2, 1.0}};
    setup.jitter = Jitter;
    return setup;
}

TEST(V3AlgoDigital, CreatedForKindThreeAndForwardsToItsGyroPath) {
    const AlgoDelayConfig plan = PlanD10();
    std::shared_ptr<EISAlgo> created = CreateEISAlgo(3);
    ASSERT_NE(created, nullptr);
    V3AlgoDigital* algorithm = dynamic_cast<V3AlgoDigital*>(created.get());
    ASSERT_NE(algorithm, nullptr);
    EXPECT_EQ(algorithm->Inner().OsqpRetStatus(), 1);
    EXPECT_EQ(algorithm->ReduceCount(), 0);

    algorithm->SetFrameProcess(plan);
    EXPECT_EQ(algorithm->DelayNum(), 10);
    EXPECT_EQ(algorithm->Inner().DelayNum(), 10);
    EXPECT_EQ(algorithm->Inner().FrameProcess().windowNum, 15);
    EXPECT_FALSE(algorithm->IsThreaded()) << "no pool";

    // Without CreateRestriction the gyro solve has no constraint builder and does not count.
    FeatureStream stream(JitterySetup());
    FrameRing ring = EmptyRing();
    AlgoInfo info = DigitalWeights(10);
    for (int32_t k = 0; k <= 7; ++k) {
        stream.AssembleFrame(ring, k);
    }
    algorithm->EisAlgoRun(&ring, 7, &info);
    EXPECT_EQ(algorithm->Inner().RunCount(), 0);
    algorithm->CreateRestriction();
    algorithm->EisAlgoRun(&ring, 7, &info);
    EXPECT_EQ(algorithm->Inner().RunCount(), 1);
    EXPECT_EQ(algorithm->RunCount(), 2);

    algorithm->ResetRunCount();
    EXPECT_EQ(algorithm->RunCount(), 0);
    EXPECT_EQ(algorithm->Inner().RunCount(), 0);
}

TEST(V3AlgoDigital, TripodAtTheOutputFrameSkipsTheFeatureStepButNotTheGyroPath) {
    DigitalRun run(JitterySetup(), PlanD10());
    run.StepUntil(12);  // feature runs at frames 7 and 10
    EXPECT_EQ(run.algorithm->RunCount(), 2);
    // Run 13 outputs frame 3.
    run.Frame(3).m_gyroGrid.front().tripodFlag = 1;
    run.Step(13);
    EXPECT_TRUE(run.algorithm->OsqpBypass());
    EXPECT_EQ(run.algorithm->Inner().RunCount(), 3);
    EXPECT_EQ(run.algorithm->RunCount(), 2);
    for (int32_t k = 11; k <= 13; ++k) {
        EXPECT_EQ(run.Frame(k).m_featureInfo->digPathX, 0.0) << k;
        EXPECT_TRUE(run.Frame(k).m_rowOffsets.empty()) << k;
        EXPECT_EQ(run.Frame(k).m_smoothedCenter.x, run.algorithm->Inner().OutputPath()[k - 6].x)
            << "the gyro path was written back";
    }
    run.Step(14);
    run.Step(15);
    run.Step(16);
    EXPECT_FALSE(run.algorithm->OsqpBypass());
    EXPECT_EQ(run.algorithm->RunCount(), 3);
    EXPECT_NE(run.Frame(13).m_featureInfo->digPathX, 0.0);
    EXPECT_EQ(run.Frame(13).m_rowOffsets.size(), static_cast<size_t>(kWarpGridRows));
}

// Without a pool kind 3 runs only its gyro path, on the caller's thread, exactly as kind 1.
TEST(V3AlgoDigital, WithoutAPoolBehavesExactlyLikeKindOne) {
    const AlgoDelayConfig plan = PlanD10();
    std::shared_ptr<EISAlgo> gyro = CreateConfigured(1, plan);
    std::shared_ptr<EISAlgo> digital = CreateConfigured(3, plan);
    FeatureStream gyroStream(JitterySetup());
    FeatureStream digitalStream(JitterySetup());
    FrameRing gyroRing = EmptyRing();
    FrameRing digitalRing = EmptyRing();
    AlgoRunContext gyroContext;
    AlgoRunContext digitalContext;
    gyroContext.ring = &gyroRing;
    digitalContext.ring = &digitalRing;
    gyroContext.algoInfo = digitalContext.algoInfo = DigitalWeights(10);
    const int32_t frames = 40;
    for (int32_t k = 0; k < frames; ++k) {
        gyroStream.AssembleFrame(gyroRing, k);
        digitalStream.AssembleFrame(digitalRing, k);
        gyro->AlgoRun(&gyroRing, k, DumpPrefix(), nullptr, &gyroContext);
        digital->AlgoRun(&digitalRing, k, DumpPrefix(), nullptr, &digitalContext);
    }
    const V3AlgoDigital& kind3 = static_cast<const V3AlgoDigital&>(*digital);
    EXPECT_EQ(kind3.RunCount(), 0);
    EXPECT_EQ(kind3.Inner().RunCount(), static_cast<const V3Algo&>(*gyro).RunCount());
    EXPECT_GT(kind3.Inner().RunCount(), 0);
    for (int32_t k = 0; k < frames; ++k) {
        const frameInfo& a = gyroRing.Observed(k);  // kind 1 defers its warps, kind 3 does not
        const frameInfo& b = digitalRing.At(k);
        EXPECT_EQ(a.m_smoothedCenter.x, b.m_smoothedCenter.x) << k;
        EXPECT_EQ(a.m_smoothedCenter.y, b.m_smoothedCenter.y) << k;
        EXPECT_EQ(a.m_smoothedCenter.z, b.m_smoothedCenter.z) << k;
        EXPECT_EQ(a.m_warpResult.warpX, b.m_warpResult.warpX) << k;
        EXPECT_EQ(a.m_warpResult.warpY, b.m_warpResult.warpY) << k;
        EXPECT_EQ(b.m_featureInfo->featPathX, 0.0) << "never measured";
        EXPECT_TRUE(b.m_rowOffsets.empty()) << k;
    }
}

// Frames with a feature object, panning or not, at the given exposure.
struct ReduceRing {
    ReduceRing() : ring(EmptyRing()) {
        for (int32_t k = 0; k < kFrameRingSize; ++k) {
            frameInfo& frame = ring.Claim(k);
            frame.m_featureInfo = std::make_shared<FeatureInfo>();
            frame.m_featureInfo->expoThreshDisReduce = 5000;
            frame.m_frameStruct.exposure_us = 8000;
        }
    }
    void Pan(int32_t first, int32_t last) {
        for (int32_t k = first; k <= last; ++k) {
            ring.At(k).m_isPannningRotX = 1;
        }
    }
    float Factor(int32_t k) const { return ring.At(k).m_featureInfo->digReduceFactor; }
    FrameRing ring;
};

float FactorOf(int32_t count) {
    return static_cast<float>(15 - count) * 0.06666667f;
}

TEST(V3AlgoDigital, ReduceFactorFallsByOneFifteenthPerPanningFrameWithinItsRange) {
    std::shared_ptr<V3AlgoDigital> algorithm =
        std::static_pointer_cast<V3AlgoDigital>(CreateConfigured(3, PlanD10()));
    ReduceRing frames;
    frames.Pan(0, 60);
    // calStep 3, lookAheadNum 7: each run steps the frames 5, 4 and 3 back, oldest first.
    algorithm->DigReduceSmooth(frames.ring, 10);  // frames 5, 6, 7
    algorithm->DigReduceSmooth(frames.ring, 13);  // frames 8, 9, 10
    for (int32_t k = 5; k <= 9; ++k) {
        EXPECT_EQ(frames.Factor(k), FactorOf(k - 4)) << k;
    }
    EXPECT_FLOAT_EQ(frames.Factor(5), 14.0f / 15.0f);
    EXPECT_FLOAT_EQ(frames.Factor(9), 10.0f / 15.0f);
    for (int32_t cur = 16; cur <= 40; cur += 3) {
        algorithm->DigReduceSmooth(frames.ring, cur);
        EXPECT_LE(algorithm->ReduceCount(), 15);
    }
    EXPECT_EQ(algorithm->ReduceCount(), 15);
    EXPECT_EQ(frames.Factor(37), 0.0f);
    // Still, well exposed: back up by one per frame, never below 0.
    for (int32_t cur = 70; cur <= 100; cur += 3) {
        algorithm->DigReduceSmooth(frames.ring, cur);
        EXPECT_GE(algorithm->ReduceCount(), 0);
    }
    EXPECT_EQ(algorithm->ReduceCount(), 0);
    EXPECT_EQ(frames.Factor(97), FactorOf(0));

    // Exposure below the threshold counts as under-exposed, equal to it does not.
    frames.ring.At(105).m_frameStruct.exposure_us = 4999;
    frames.ring.At(106).m_frameStruct.exposure_us = 5000;
    algorithm->DigReduceSmooth(frames.ring, 110);  // frames 105, 106, 107
    EXPECT_EQ(frames.Factor(105), FactorOf(1));
    EXPECT_EQ(frames.Factor(106), FactorOf(0));
    EXPECT_EQ(algorithm->ReduceCount(), 0);
}

// With delay 5 and step 3 (lookAheadNum 2) two of the three frames lie after the current one:
// the core may be filling them, so only the current frame is stepped.
TEST(V3AlgoDigital, ReduceStepNeverTouchesFramesAfterTheCurrentOne) {
    std::shared_ptr<V3AlgoDigital> algorithm =
        std::static_pointer_cast<V3AlgoDigital>(CreateConfigured(3, Plan(5, 3, 2)));
    ReduceRing frames;
    frames.Pan(0, 299);
    frames.ring.At(21).m_featureInfo->digReduceFactor = 0.5f;
    frames.ring.At(22).m_featureInfo->digReduceFactor = 0.5f;
    algorithm->DigReduceSmooth(frames.ring, 20);
    EXPECT_EQ(algorithm->ReduceCount(), 1);
    EXPECT_EQ(frames.Factor(20), FactorOf(1));
    EXPECT_EQ(frames.Factor(21), 0.5f);
    EXPECT_EQ(frames.Factor(22), 0.5f);
}

TEST(V3AlgoDigital, AllMarginsZeroForceTheMeasuredFeaturePath) {
    FeatureStreamSetup setup = JitterySetup();
    setup.featureShare = 0.0f;  // the feature path keeps no margin
    DigitalRun run(setup, PlanD10());
    run.StepUntil(16);
    const std::vector<Point2d>& out = run.algorithm->DigOutput();
    ASSERT_EQ(out.size(), 8u);
    double moved = 0.0;
    for (int32_t c = 0; c < 8; ++c) {
        const FeatureInfo& feature = *run.Frame(16 - c).m_featureInfo;
        EXPECT_EQ(feature.lowMarginX, 0);
        EXPECT_EQ(feature.highMarginY, 0);
        EXPECT_NEAR(out[7 - c].x, feature.featPathX, 1e-3) << c;
        EXPECT_NEAR(out[7 - c].y, feature.featPathY, 1e-3) << c;
        moved += std::fabs(feature.featPathX - run.Frame(15 - c).m_featureInfo->featPathX);
    }
    EXPECT_GT(moved, 1.0) << "the measured path itself moves";
    EXPECT_GE(run.algorithm->OsqpStateX(), 1);
    EXPECT_GE(run.algorithm->OsqpStateY(), 1);
}

// A solve whose margins leave no room fails; the frames go on from the previous run's path, each
// kept within its own margins, instead of falling back to their measured path (a jump by the
// whole feature correction), and no value that is not a number reaches them.
TEST(V3AlgoDigital, FailedFeatureSolveContinuesThePreviousPathWithinTheMargins) {
    DigitalRun run(JitterySetup(), PlanD10());
    run.StepUntil(12);
    // The run of frame 10: output pairs of frames 3..10.
    const std::vector<Point2d> previous = run.algorithm->DigOutput();
    ASSERT_EQ(previous.size(), 8u);
    // Slots older than the boundary keep their margins: frames 0..5 in run 13.
    for (int32_t k = 0; k <= 5; ++k) {
        run.Frame(k).m_featureInfo->lowMarginX = -3;
        run.Frame(k).m_featureInfo->highMarginX = -3;
    }
    run.Step(13);
    EXPECT_LE(run.algorithm->OsqpStateX(), -3);
    EXPECT_GE(run.algorithm->OsqpStateY(), 1);
    const std::vector<Point2d>& out = run.algorithm->DigOutput();
    ASSERT_EQ(out.size(), 8u);
    const V3DigitalData& data = run.algorithm->Data();
    int32_t continued = 0;
    int32_t differsFromMeasured = 0;
    for (int32_t id = 6; id <= 13; ++id) {
        // Window slot id + 1 of run 13; the previous run knew frames up to 10, whose value the
        // newer frames hold.
        const double last = previous[static_cast<size_t>(std::min(id, 10) - 3)].x;
        const int32_t slot = id + 1;
        const double measured = data.FeaturePath(kDigitalX)(0, slot);
        const double lowest = measured - data.LowMargin(kDigitalX)(0, slot);
        const double highest = measured + data.HighMargin(kDigitalX)(0, slot);
        ASSERT_LE(lowest, highest) << id;
        const double expected = std::clamp(last, lowest, highest);
        continued += expected == last ? 1 : 0;
        differsFromMeasured += expected != measured ? 1 : 0;
        const frameInfo& frame = run.Frame(id);
        EXPECT_EQ(out[static_cast<size_t>(id - 6)].x, expected) << id;
        EXPECT_EQ(frame.m_featureInfo->digPathX, expected) << id;
        for (const Point2d& offset : frame.m_rowOffsets) {
            EXPECT_TRUE(std::isfinite(offset.x) && std::isfinite(offset.y));
        }
        for (float x : frame.m_warpResult.warpX) {
            ASSERT_TRUE(std::isfinite(x)) << id;
        }
    }
    EXPECT_GT(continued, 0) << "no frame took the previous path as it was";
    EXPECT_GT(differsFromMeasured, 0) << "the continuation equals the measured path";
}

TEST(V3AlgoDigital, PinsTheIndexesTheNextWindowHoldsBelowItsOutputRange) {
    DigitalRun run(JitterySetup(), PlanD10());
    run.StepUntil(7);
    // Index horizonNum + calStep - historyNum + r = 8, 9, which are output pairs 1 and 2.
    const std::vector<Point2d>& out = run.algorithm->DigOutput();
    ASSERT_EQ(run.algorithm->DigPinned(kDigitalX).size(), 2u);
    EXPECT_EQ(run.algorithm->DigPinned(kDigitalX)[0], out[1].x);
    EXPECT_EQ(run.algorithm->DigPinned(kDigitalX)[1], out[2].x);
    EXPECT_EQ(run.algorithm->DigPinned(kDigitalY)[1], out[2].y);
}

// The window's older slots are not measured again and their frames' corner lists are left to
// the core, which may be completing one of them as the output frame.
TEST(V3AlgoDigital, OlderSlotsKeepTheirCornerListsAndMargins) {
    DigitalRun run(JitterySetup(), PlanD10());
    run.StepUntil(12);
    const std::vector<Point2f> sentinel = {{7.0f, 7.0f}};
    run.Frame(3).m_cornerDiff = sentinel;   // slot 10 of run 13
    run.Frame(10).m_cornerDiff = sentinel;  // slot 3: measured
    run.Frame(3).m_featureInfo->lowMarginY = 9;
    run.Step(13);
    ASSERT_EQ(run.Frame(3).m_cornerDiff.size(), 1u);
    EXPECT_EQ(run.Frame(3).m_cornerDiff[0].x, 7.0f);
    EXPECT_EQ(run.Frame(3).m_featureInfo->lowMarginY, 9);
    EXPECT_EQ(run.algorithm->Data().LowMargin(kDigitalY)(0, 4), 9.0);
    EXPECT_EQ(run.Frame(10).m_cornerDiff.size(), 4u);
}

}  // namespace
