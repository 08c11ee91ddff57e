// The smoothing algorithms on the caller's thread: factory, run phases, first runs, pinning and
// the write-back into frames.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "algo/AlgoFactory.h"
#include "algo/V3Algo.h"
#include "algo/V3AlgoInter.h"
#include "common/base/Switches.h"
#include "common/thread/mthread/MThread.h"
#include "platform/AndroidLog.h"
#include "platform/TestSeams.h"
#include "tests/algo/AlgoRing.h"
#include "tests/algo/AlgoStream.h"
#include "tests/algo/TimingLines.h"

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

TEST(CreateEISAlgo, KnownKindsOnly) {
    EXPECT_EQ(CreateEISAlgo(0), nullptr);
    EXPECT_EQ(CreateEISAlgo(4), nullptr);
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
    AlgoStream gyro(1, PlanD10());
    for (int32_t frame = 0; frame <= 16; ++frame) {
        const bool runs = frame == 7 || frame == 10 || frame == 13 || frame == 16;
        EXPECT_EQ(gyro.algorithm->GetPhase(frame) == 0, runs) << frame;
    }
    // Kind 2 runs every 2 x calStep frames.
    AlgoStream inter(2, PlanD10());
    for (int32_t frame = 0; frame <= 16; ++frame) {
        EXPECT_EQ(inter.algorithm->GetPhase(frame) == 0, frame == 4 || frame == 10 || frame == 16)
            << frame;
    }
    // calStep 0 (delay 0): every frame.
    AlgoStream every(1, Plan(0, 0, 2));
    for (int32_t frame = 0; frame <= 5; ++frame) {
        EXPECT_EQ(every.algorithm->GetPhase(frame), 0) << frame;
    }
}

TEST(V3Algo, InlineRunWritesTheOutputFramesAndCountsTheRun) {
    AlgoStream stream(1, PlanD10());
    const std::shared_ptr<V3Algo>& algorithm = stream.algorithm;
    for (int32_t frame = 0; frame <= 7; ++frame) {
        stream.Run(Wobble(), frame, frame);
        EXPECT_EQ(algorithm->RunCount(), frame == 7 ? 1 : 0);
    }
    EXPECT_EQ(algorithm->OsqpRetStatus(), 1);
    ASSERT_EQ(algorithm->OutputPath().size(), 8u);  // indexes 7..14
    EXPECT_EQ(algorithm->PinnedValues().size(), 2u);
    for (int32_t frame = 0; frame <= 7; ++frame) {
        const frameInfo& f = stream.ring.At(frame);
        EXPECT_EQ(f.m_smoothedCenter.x, algorithm->OutputPath()[frame].x) << frame;
        // Close to the raw path: the tremor is slow and well inside the margins.
        EXPECT_NEAR(f.m_smoothedCenter.x, f.m_centerGyro.x, 2e-3) << frame;
        EXPECT_NEAR(f.m_smoothedCenter.y, f.m_centerGyro.y, 2e-3) << frame;
        EXPECT_EQ(f.m_warpResult.centerMatrix.size(), 9u) << frame;
    }
    EXPECT_EQ(stream.context.algorithm, nullptr) << "no hand-off on the caller's thread";
}

TEST(V3Algo, IsThreadedNeedsAStepAPoolAndWorkerZero) {
    MThreadPool pool{nullptr, 0};  // never entered: IsThreaded only looks at the pointer
    struct Case {
        int32_t calStep;
        MThreadPool* pool;
        int32_t slot;
        bool threaded;
    } const cases[] = {
        {3, &pool, 0, true},    {1, &pool, 0, true},   {0, &pool, 0, false},
        {3, nullptr, 0, false}, {3, &pool, -1, false}, {3, &pool, 1, false},
    };
    for (const Case& c : cases) {
        V3Algo algorithm;
        algorithm.SetFrameProcess(Plan(10, c.calStep, 2));
        algorithm.SetPool(c.pool);
        algorithm.SetWorkerSlot(c.slot);
        EXPECT_EQ(algorithm.IsThreaded(), c.threaded) << c.calStep << " " << c.slot;
        algorithm.SetPool(nullptr);
    }
}

// Back from smoothing axes (x = -Y, y = -X, z = -Z) for indexes horizonNum..n-1; the pinned
// values stay in smoothing axes, taken max(calStep, 1) - historyNum places above horizonNum.
TEST(V3Algo, OutputPathAndPinnedValuesFromTheSolution) {
    V3Algo algorithm;
    algorithm.SetFrameProcess(AlgoDelayConfig{3, 1, 1, 2, 2, 4});
    const kolm::NdimArray<double> x{0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0, 11.0};
    algorithm.StoreOutputPath(x);
    algorithm.StorePinnedValues(x);
    const std::vector<GyroDataStruct>& out = algorithm.OutputPath();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ((std::vector<double>{out[0].x, out[0].y, out[0].z}),
              (std::vector<double>{-6.0, -2.0, -10.0}));
    EXPECT_EQ((std::vector<double>{out[1].x, out[1].y, out[1].z}),
              (std::vector<double>{-7.0, -3.0, -11.0}));
    const std::vector<GyroDataStruct>& pinned = algorithm.PinnedValues();
    ASSERT_EQ(pinned.size(), 2u);
    EXPECT_EQ((std::vector<double>{pinned[0].x, pinned[0].y, pinned[0].z}),
              (std::vector<double>{1.0, 5.0, 9.0}));
    EXPECT_EQ((std::vector<double>{pinned[1].x, pinned[1].y, pinned[1].z}),
              (std::vector<double>{2.0, 6.0, 10.0}));
    // A row that is not a whole window gives no path (the frames keep their rotation).
    algorithm.StoreOutputPath(kolm::NdimArray<double>{1.0, 2.0});
    EXPECT_TRUE(algorithm.OutputPath().empty());
}

// The next run reproduces the pinned values at the indexes just below its horizon: after the
// shift of three frames they sit at history places 2 and 3 of each axis.
TEST(V3Algo, NextRunJoinsThePinnedValues) {
    AlgoStream stream(1, PlanD10());
    const std::shared_ptr<V3Algo>& algorithm = stream.algorithm;
    stream.Run(Wobble(), 0, 7);
    const std::vector<GyroDataStruct> pinned = algorithm->PinnedValues();
    ASSERT_EQ(pinned.size(), 2u);
    stream.Run(Wobble(), 8, 10);
    ASSERT_EQ(algorithm->RunCount(), 2);
    const double* history = algorithm->Solver()->History();
    const int32_t n = 15;
    for (int32_t r = 0; r < 2; ++r) {
        EXPECT_NEAR(history[2 + r], pinned[r].x, 2e-5) << r;
        EXPECT_NEAR(history[n + 2 + r], pinned[r].y, 2e-5) << r;
        EXPECT_NEAR(history[2 * n + 2 + r], pinned[r].z, 2e-5) << r;
    }
}

// After ResetRunCount the next run is a first run: history seeded from the raw path, nothing
// pinned, so it gives what a fresh algorithm gives on the same ring; without the reset it does
// not.
TEST(V3Algo, ResetRunCountMakesTheNextRunAFirstRun) {
    for (bool reset : {true, false}) {
        SCOPED_TRACE(reset);
        AlgoStream stream(1, PlanD10());
        const std::shared_ptr<V3Algo>& used = stream.algorithm;
        stream.Run(Wobble(), 0, 12);
        FillFrame(stream.ring, 13, Wobble());
        AlgoStream other(1, PlanD10());
        other.ring = stream.ring;
        const std::shared_ptr<V3Algo>& fresh = other.algorithm;
        if (reset) {
            used->ResetRunCount();
        }
        stream.Run(13);
        other.Run(13);
        ASSERT_EQ(used->OutputPath().size(), fresh->OutputPath().size());
        bool same = true;
        for (size_t k = 0; k < used->OutputPath().size(); ++k) {
            same = same && used->OutputPath()[k].x == fresh->OutputPath()[k].x &&
                   used->OutputPath()[k].y == fresh->OutputPath()[k].y;
        }
        EXPECT_EQ(same, reset);
        EXPECT_EQ(used->RunCount(), reset ? 1 : 3);
    }
}

// Window plans beyond the buffers: one error line naming windowNum, and runs that compute and
// write nothing.
TEST(V3Algo, OversizedWindowLeavesTheAlgorithmInert) {
    struct Case {
        int32_t kind;
        int32_t windowNum;
    } const cases[] = {{1, 167}, {2, 151}, {1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowNum);
        AlgoStream stream(c.kind, PlanD10());
        const std::shared_ptr<V3Algo>& algorithm = stream.algorithm;
        eis::platform::testing::LogCapture log;
        algorithm->SetFrameProcess(AlgoDelayConfig{10, 3, 7, 7, 2, c.windowNum});
        const std::vector<std::string> errors = log.Texts(eis::platform::kLogError);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("windowNum[" + std::to_string(c.windowNum) + "]"),
                  std::string::npos);
        EXPECT_TRUE(algorithm->IsInert());
        stream.Run(Wobble(), 0, 20);
        EXPECT_EQ(algorithm->RunCount(), 0);
        for (int32_t k = 0; k <= 20; ++k) {
            EXPECT_EQ(stream.ring.At(k).m_smoothedCenter.x, 0.0);
            EXPECT_TRUE(stream.ring.At(k).m_warpResult.warpX.empty());
        }
    }
    // The largest windows that fit are solved.
    for (const Case& c : {Case{1, 166}, Case{2, 150}}) {
        AlgoStream stream(c.kind, AlgoDelayConfig{10, 3, 7, c.windowNum - 8, 2, c.windowNum});
        EXPECT_FALSE(stream.algorithm->IsInert()) << c.windowNum;
    }
}

// Short delays run before frame 3: the neighbours before frame 0 are clamped to frame 0, never
// read from the entries of an earlier lap (here poisoned).
TEST(V3Algo, FirstFramesTakeFrameZeroAsTheirEarlierNeighbours) {
    for (int32_t kind : {1, 2}) {
        SCOPED_TRACE(kind);
        AlgoStream stream(kind, Plan(0, 0, 2));
        FrameRing& ring = stream.ring;
        for (int32_t entry = kFrameRingSize - 6; entry < kFrameRingSize; ++entry) {
            frameInfo& earlier = ring.Claim(entry);
            earlier = MakeWarpFrame();
            earlier.m_smoothedCenter.x = std::nan("");
            earlier.m_faceInfo->faceCount = 10;
        }
        for (int32_t frame = 0; frame < 3; ++frame) {
            FillFrame(ring, frame, Wobble());
            ring.At(frame).m_frameStruct.faceSwitch = 1;
            stream.Run(frame);
        }
        for (int32_t frame = 0; frame < 3; ++frame) {
            EXPECT_TRUE(std::isfinite(ring.At(frame).m_faceInfo->panningRatio)) << frame;
            EXPECT_LE(ring.At(frame).m_faceInfo->faceCount, 3) << frame;
        }
    }
}

// Kind 2 writes its solved slots every other frame; each frame in between gets the mean of its
// two neighbours. The frames handed out until the next run (10 down to 5 back at delay 10, 2 x
// calStep = 6 frames) instead go from the frame handed out last (11 back, which keeps the value
// it was handed out with) towards the new path: frame k of them keeps (18 - k) / 18 of the
// difference, so the new solve is taken over three run intervals instead of in one step.
TEST(V3AlgoInter, FramesInBetweenTakeTheMeanOfTheirNeighbours) {
    AlgoStream stream(2, PlanD10());
    const std::shared_ptr<V3Algo>& algorithm = stream.algorithm;
    FrameRing& ring = stream.ring;
    const int32_t cur = 34;
    const int32_t lastOut = 11;
    stream.Run(Wobble(), 0, cur - 1);
    const GyroDataStruct handedOut = ring.At(cur - lastOut).m_smoothedCenter;
    stream.Run(Wobble(), cur, cur);
    ASSERT_EQ(algorithm->GetPhase(cur), 0);
    const std::vector<GyroDataStruct>& path = algorithm->OutputPath();
    ASSERT_EQ(path.size(), 8u);
    // This run's path per frame back: the slots, and the mean of two for the frames between.
    auto solved = [&](int32_t back) {
        const GyroDataStruct& a = path[7 - back / 2];
        if (back % 2 == 0) {
            return a;
        }
        GyroDataStruct mean;
        const GyroDataStruct& c = path[7 - back / 2 - 1];
        mean.x = 0.5 * (a.x + c.x);
        mean.y = 0.5 * (a.y + c.y);
        mean.z = 0.5 * (a.z + c.z);
        return mean;
    };
    const GyroDataStruct last = solved(lastOut);
    const double step[3] = {last.x - handedOut.x, last.y - handedOut.y, last.z - handedOut.z};
    ASSERT_GT(std::fabs(step[0]) + std::fabs(step[1]), 0.0) << "the two solves must differ";
    for (int32_t back = 0; back < 15; ++back) {
        SCOPED_TRACE(back);
        const GyroDataStruct& frame = ring.At(cur - back).m_smoothedCenter;
        const GyroDataStruct want = solved(back);
        const int32_t k = lastOut - back;
        const double share = back == lastOut ? 1.0 : (k >= 1 && k <= 6 ? (18.0 - k) / 18.0 : 0.0);
        EXPECT_NEAR(frame.x, want.x - share * step[0], 1e-15);
        EXPECT_NEAR(frame.y, want.y - share * step[1], 1e-15);
        EXPECT_NEAR(frame.z, want.z - share * step[2], 1e-15);
        if (share == 0.0) {
            EXPECT_EQ(frame.x, want.x);  // untouched: exactly the slot or the mean
        }
        EXPECT_FALSE(ring.Observed(cur - back).m_warpResult.warpX.empty());
    }
}

// Every timed step of a run on the caller's thread writes its line and a matched trace section.
TEST(V3Algo, TimedStepsOfAnInlineRun) {
    AlgoStream stream(1, PlanD10());
    stream.Run(Wobble(), 0, 6);
    g_apiSwitch.traceOpen.store(true);
    std::vector<eis::platform::testing::TraceEvent> events;
    const std::vector<std::string> lines = TimingLinesOf([&] {
        eis::platform::testing::TraceCapture trace;
        stream.Run(Wobble(), 7, 7);
        events = trace.Events();
    });
    g_apiSwitch.traceOpen.store(false);
    const struct {
        const char* function;
        const char* label;
    } steps[] = {
        {"AlgoRun", "prepareAgloV3Data"},
        {"V3EISexecuteAlgo", "BuildSquareMatrix"},
        {"V3EISexecuteAlgo", "BuildLinearMatrix"},
        {"V3EISexecuteAlgo", "EqualityConstraints"},
        {"V3EISexecuteAlgo", "InequalityConstraints"},
        {"InequalityConstraints", "LoopInequalityConstraints"},
        {"V3EISexecuteAlgo", "OsqpRun"},
        {"OsqpRun", "matrix2csc_uppertri"},
        {"OsqpRun", "matrix2csc"},
        {"OsqpRun", "osqp_set_default_settings"},
        {"OsqpRun", "osqp_solve"},
    };
    EXPECT_EQ(lines.size(), std::size(steps));
    for (const auto& step : steps) {
        EXPECT_TRUE(HasTimingLine(lines, step.function, step.label))
            << step.function << " " << step.label;
    }
    // Sections nest: each end closes the newest open begin.
    std::vector<std::string> open;
    for (const auto& event : events) {
        if (event.phase == 'B') {
            open.push_back(event.name);
        } else {
            ASSERT_FALSE(open.empty());
            open.pop_back();
        }
    }
    EXPECT_TRUE(open.empty());
    EXPECT_EQ(events.size(), 2 * std::size(steps));
}

}  // namespace
