// The smoothing algorithms with the stream's pool: runs handed to the worker while the test
// thread, like the core, fills newer frames and reads older results.
#include <gtest/gtest.h>
#include <algorithm>

#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "algo/AlgoFactory.h"
#include "algo/V3Algo.h"
#include "common/thread/mthread/MThread.h"
#include "tests/algo/AlgoRing.h"
#include "tests/algo/AlgoStream.h"
#include "tests/algo/OneWorkerPool.h"
#include "tests/algo/TimingLines.h"

namespace {

RingScene Shaking() {
    RingScene scene;
    scene.motion = [](double t, double a[3]) {
        a[0] = 0.003 * std::sin(2.0 * M_PI * 7.0 * t) + 0.05 * t;
        a[1] = 0.004 * std::sin(2.0 * M_PI * 3.0 * t + 1.0);
        a[2] = 0.002 * std::sin(2.0 * M_PI * 11.0 * t);
    };
    return scene;
}

// The core's frame: fill the new entry, run, read the result of `delay` frames ago (the run
// in flight writes only newer frames).
float Step(AlgoStream& stream, int32_t frame, const RingScene& scene, int32_t delay) {
    FillFrame(stream.ring, frame, scene);
    stream.context.algoInfo.path3D[0].w1 = 5.0f;  // the core rewrites its record every frame
    stream.Run(frame);
    if (frame < delay) {
        return 0.0f;  // no frame is due yet
    }
    const frameInfo& output = stream.ring.At(frame - delay);
    return output.m_warpResult.warpX.empty() ? 0.0f : output.m_warpResult.warpX[0];
}

// Every frame both rings still hold after `frames` frames (the last lap).
void ExpectSameFrames(const FrameRing& a, const FrameRing& b, int32_t frames) {
    for (int32_t k = std::max(frames - kFrameRingSize, 0); k < frames; ++k) {
        const frameInfo& fa = a.At(k);
        const frameInfo& fb = b.At(k);
        EXPECT_EQ(fa.m_smoothedCenter.x, fb.m_smoothedCenter.x) << k;
        EXPECT_EQ(fa.m_smoothedCenter.y, fb.m_smoothedCenter.y) << k;
        EXPECT_EQ(fa.m_smoothedCenter.z, fb.m_smoothedCenter.z) << k;
        EXPECT_EQ(fa.m_warpResult.warpX, fb.m_warpResult.warpX) << k;
        EXPECT_EQ(fa.m_warpResult.warpY, fb.m_warpResult.warpY) << k;
        EXPECT_EQ(fa.m_isPannningRotX, fb.m_isPannningRotX) << k;
    }
}

TEST(V3AlgoThreaded, WorkerRunsGiveTheInlineOutput) {
    PoolPtr pool = OneWorker();
    ASSERT_NE(pool, nullptr);
    const RingScene scene = Shaking();
    const int32_t frames = 340;  // past one lap of the ring
    AlgoStream threaded(1, PlanD10(), pool.get(), 0);
    AlgoStream inlined(1, PlanD10(), nullptr, 0);
    ASSERT_TRUE(threaded.algorithm->IsThreaded());
    ASSERT_FALSE(inlined.algorithm->IsThreaded());
    double read = 0.0;
    for (int32_t k = 0; k < frames; ++k) {
        read += Step(threaded, k, scene, 10);
        Step(inlined, k, scene, 10);
    }
    threaded.algorithm->WaitWorker();
    EXPECT_TRUE(std::isfinite(read));
    EXPECT_EQ(threaded.context.algorithm, threaded.algorithm.get());
    EXPECT_EQ(threaded.algorithm->RunCount(), inlined.algorithm->RunCount());
    EXPECT_EQ(threaded.algorithm->RunCount(), (frames - 1 - 7) / 3 + 1);
    ExpectSameFrames(threaded.ring, inlined.ring, frames);
}

// Holds the worker busy until released, so that any wait on it would block.
class BusyWorker {
  public:
    explicit BusyWorker(MThreadPool* pool) : m_pool(pool) { MThreadBoot(pool, 0, &Hold, this); }
    ~BusyWorker() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_released = true;
        }
        m_changed.notify_all();
        MThreadWait(m_pool, 0);
    }

  private:
    static void Hold(void* arg, int32_t /*index*/) {
        BusyWorker* self = static_cast<BusyWorker*>(arg);
        std::unique_lock<std::mutex> lock(self->m_mutex);
        self->m_changed.wait(lock, [self] { return self->m_released; });
    }

    MThreadPool* m_pool;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_released = false;
};

// Kind 2 (worker slot -1) and kind 1 with calStep 0 solve inside AlgoRun even with a pool; the
// busy worker would block any wait or boot.
TEST(V3AlgoThreaded, CallersThreadRunsNeverTouchThePool) {
    PoolPtr pool = OneWorker();
    ASSERT_NE(pool, nullptr);
    const RingScene scene = Shaking();
    struct Case {
        const char* name;
        int32_t kind;
        int32_t slot;
        AlgoDelayConfig plan;
    } const cases[] = {
        {"kind 2", 2, -1, PlanD10()},
        {"kind 1, calStep 0", 1, 0, Plan(0, 0, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AlgoStream stream(c.kind, c.plan, pool.get(), c.slot);
        EXPECT_FALSE(stream.algorithm->IsThreaded());
        {
            BusyWorker busy(pool.get());
            int32_t runs = 0;
            for (int32_t k = 0; k < 40; ++k) {
                Step(stream, k, scene, c.plan.delayNum);
                if (stream.algorithm->GetPhase(k) == 0) {
                    ++runs;
                    // Written before AlgoRun returned: the current frame has its rotation.
                    EXPECT_EQ(stream.ring.At(k).m_smoothedCenter.x,
                              stream.algorithm->OutputPath().back().x);
                }
                EXPECT_EQ(stream.algorithm->RunCount(), runs);
            }
            EXPECT_GT(runs, 0);
        }
        EXPECT_EQ(stream.context.algorithm, nullptr);
    }
}

// A run on the worker times the wait, the boot, and its three steps under eisAlgoRun.
TEST(V3AlgoThreaded, TimedStepsOfAWorkerRun) {
    PoolPtr pool = OneWorker();
    ASSERT_NE(pool, nullptr);
    const RingScene scene = Shaking();
    AlgoStream stream(1, PlanD10(), pool.get(), 0);
    for (int32_t k = 0; k < 7; ++k) {
        Step(stream, k, scene, 10);
    }
    const std::vector<std::string> lines = TimingLinesOf([&] {
        Step(stream, 7, scene, 10);
        stream.algorithm->WaitWorker();
    });
    const char* const steps[][2] = {
        {"AlgoRun", "waitForSubThread"},     {"AlgoRun", "MThreadBoot"},
        {"eisAlgoRun", "prepareAgloV3Data"}, {"eisAlgoRun", "V3EISexecuteAlgo"},
        {"eisAlgoRun", "fillOutputToFrame"},
    };
    for (const auto& step : steps) {
        EXPECT_TRUE(HasTimingLine(lines, step[0], step[1])) << step[0] << " " << step[1];
    }
    EXPECT_EQ(lines.size(), 5u + 10u) << "and the ten lines of the solve";
}

}  // namespace
