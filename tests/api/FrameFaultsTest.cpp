// CalculateWarpInfo with the heap running out: every allocation of one frame refused in turn, on
// the caller's thread and in the worker's run, for a stream of kind 1 and one of kind 3. Each
// refusal ends in a failure code or in a fallback path with finite values, never in a terminated
// process or a leaked block, and the next frame succeeds. Every operator new of this program asks
// the allocation seam first (tests/support/CountingAllocator.cpp), so the library's containers are
// refused too.
#include <gtest/gtest.h>

#include <pthread.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "api/EISTNRHandle.h"
#include "common/base/AllocationSeam.h"
#include "common/base/Log.h"
#include "common/base/RetCode.h"
#include "eis_novar.h"
#include "tests/e2e/PipelineCaller.h"
#include "tests/support/CountingAllocator.h"
#include "tools/HandheldTrace.h"
#include "tools/SampleDevice.h"

namespace {

// Recording stream with a delay of 10 frames: the worker runs on frames 7, 10, 13, 16 ...
constexpr int32_t kFrameUnderTest = 16;

// The sample param_algo.xml with smoothing kind `kind`, in a file of this process.
std::string AlgoFileOfKind(int32_t kind) {
    return WriteAlgoVariant(
        ::testing::TempDir() + "/frame_faults_" + std::to_string(getpid()) + "_kind" +
            std::to_string(kind) + ".xml",
        {{"<algoType>1</algoType>", "<algoType>" + std::to_string(kind) + "</algoType>"}});
}

template <typename Value>
bool AllFinite(const CalculateWarpInfoResult& result, size_t offset, size_t count) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&result) + offset;
    for (size_t k = 0; k < count; ++k) {
        Value v;
        std::memcpy(&v, bytes + k * sizeof(Value), sizeof(Value));
        if (!std::isfinite(v)) {
            return false;
        }
    }
    return true;
}

bool FiniteResult(const CalculateWarpInfoResult& r) {
    using R = CalculateWarpInfoResult;
    return AllFinite<float>(r, offsetof(R, warpGrid), 2 * EIS_WARP_GRID_MAX_POINTS) &&
           AllFinite<double>(r, offsetof(R, warpCornersDiffList), 8) &&
           AllFinite<float>(r, offsetof(R, interStabMatrix), 9) &&
           AllFinite<float>(r, offsetof(R, interAlignMatrix), 9);
}

// Which thread's allocations the seam counts and refuses.
enum class Side { kCaller, kWorker };

struct FrameOutcome {
    uint32_t code = 1;  // of the frame under test
    bool finite = false;
    int32_t counted = 0;  // allocations of that side in the frame
    uint32_t nextCode = 1;
    bool nextFinite = false;
};

// A recording stream of one kind run up to the frame under test, which is made with the seam
// armed on one side (refusing allocation `failAt`, or none for 0); then the next frame.
FrameOutcome RunFrameUnderTest(const std::string& algoFile, Side side, int32_t failAt) {
    FrameOutcome outcome;
    SampleDevice device(EIS_SOURCE_DIR "/tuning");
    EISTNRCreateParam create = PipelineCreateParam(1);
    EISTNRCreateResult created{};
    void* handle = nullptr;
    EXPECT_EQ(CreateAlgo(&handle, &create, sizeof(create), &created, sizeof(created)), RC_Success);
    EISTNRStartParam start = device.StartParam(10);
    start.eisAlgo = algoFile.c_str();
    EISTNRStartResult started{};
    EXPECT_EQ(StartAlgo(handle, &start, sizeof(start), &started, sizeof(started)), RC_Success);
    MThreadPool* pool = static_cast<EISTNRHandle*>(handle)->stream.threadPool.get();
    HandheldTrace trace;
    CalculateWarpInfoResult result{};
    for (int32_t i = 0; i < kFrameUnderTest; ++i) {
        EXPECT_EQ(CalculateWarpInfo(handle, &trace.Frame(i), sizeof(CalculateWarpInfoParam),
                                    &result, sizeof(result)),
                  RC_Success);
    }
    MThreadWait(pool, 0);  // the run of an earlier frame is not counted
    eis::testing::ArmAllocationFailure(
        failAt, side == Side::kCaller ? pthread_self() : pool->workers[0].thread);
    result = CalculateWarpInfoResult{};
    outcome.code = CalculateWarpInfo(handle, &trace.Frame(kFrameUnderTest),
                                     sizeof(CalculateWarpInfoParam), &result, sizeof(result));
    MThreadWait(pool, 0);  // the worker's run of this frame has ended
    outcome.counted = eis::testing::DisarmAllocationFailure();
    outcome.finite = FiniteResult(result);
    result = CalculateWarpInfoResult{};
    outcome.nextCode = CalculateWarpInfo(handle, &trace.Frame(kFrameUnderTest + 1),
                                         sizeof(CalculateWarpInfoParam), &result, sizeof(result));
    outcome.nextFinite = FiniteResult(result);
    StopAlgo(handle);
    DestroyAlgo(handle);
    return outcome;
}

struct FaultCase {
    const char* name;
    int32_t kind;
    Side side;
};

class RefusedFrameAllocation : public ::testing::TestWithParam<FaultCase> {
  protected:
    void SetUp() override { setenv("EIS_LOG_FILE", "/dev/null", 1); }
    void TearDown() override { unsetenv("EIS_LOG_FILE"); }
};

TEST_P(RefusedFrameAllocation, GivesACodeOrAFallbackAndTheNextFrameSucceeds) {
    const FaultCase& c = GetParam();
    const std::string algoFile = AlgoFileOfKind(c.kind);
    // The first stream of the process also fills what lives as long as the process.
    RunFrameUnderTest(algoFile, c.side, 0);
    const int64_t liveBefore = LiveOperatorNewBlocks();
    const FrameOutcome clean = RunFrameUnderTest(algoFile, c.side, 0);
    ASSERT_EQ(LiveOperatorNewBlocks(), liveBefore);
    ASSERT_EQ(clean.code, RC_Success);
    ASSERT_TRUE(clean.finite);
    ASSERT_GT(clean.counted, 0) << "no allocation on this side of the frame";
    std::printf("kind %d, %s: %d allocations in the frame\n", c.kind, c.name, clean.counted);
    for (int32_t k = 1; k <= clean.counted; ++k) {
        const FrameOutcome refused = RunFrameUnderTest(algoFile, c.side, k);
        EXPECT_EQ(LiveOperatorNewBlocks(), liveBefore) << "leak with allocation " << k;
        if (refused.code == RC_Success) {
            EXPECT_TRUE(refused.finite) << "allocation " << k;
        }
        EXPECT_EQ(refused.nextCode, RC_Success) << "allocation " << k;
        EXPECT_TRUE(refused.nextFinite) << "allocation " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, RefusedFrameAllocation,
                         ::testing::Values(FaultCase{"kind1_caller", 1, Side::kCaller},
                                           FaultCase{"kind1_worker", 1, Side::kWorker},
                                           FaultCase{"kind3_caller", 3, Side::kCaller},
                                           FaultCase{"kind3_worker", 3, Side::kWorker}),
                         [](const auto& info) { return std::string(info.param.name); });

// Reporting a failure needs no heap: a line, however long, is formatted and written without an
// operator new.
TEST(RefusedFrameAllocation, ALogLineAllocatesNothing) {
    setenv("EIS_LOG_FILE", "/dev/null", 1);
    const std::string longText(10000, 'x');
    eis::testing::ArmAllocationFailure(0);
    const int64_t liveBefore = LiveOperatorNewBlocks();
    EIS_LOGE("unexpected exception, ret[%s] %s", RetCodeToString(RC_OutOfMemory), longText.c_str());
    const int64_t liveAfter = LiveOperatorNewBlocks();
    EXPECT_EQ(eis::testing::DisarmAllocationFailure(), 0);
    EXPECT_EQ(liveAfter, liveBefore);
    unsetenv("EIS_LOG_FILE");
}

}  // namespace
