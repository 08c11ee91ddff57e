// Creation: input checks, failure undo, per-worker settings, names and the pool's log lines.
#include <atomic>
#include <climits>
#include <string>
#include <vector>

#include "PoolTestSupport.h"
#include "common/base/Log.h"
#include "common/memory/SafeMemory.h"

namespace mthread_test {
namespace {

using eis::platform::kLogDebug;
using eis::platform::kLogWarn;
using eis::platform::testing::LogCapture;

// A value none of these tests expects from creation, so an outCount that was never written can be
// told from one set to 1 or to the thread count.
constexpr int32_t kUntouched = -77;

class CreateTest : public PoolTest {};

// Bad input has to be turned down before any work is done: the probe sees no thread creation and
// outCount keeps its old value. The first three rows pass a valid config and the last a valid
// count, so only one argument can be the cause of each warning.
TEST_F(CreateTest, RejectedInputReturnsNullWithoutOutCount) {
    const MThreadConfig config{0, 0, nullptr};
    struct Case {
        int32_t threadNum;
        const MThreadConfig* config;
        std::string warning;
    };
    const Case cases[] = {
        {0, &config, "Wrong Thread Number (0)!"},
        {-1, &config, "Wrong Thread Number (-1)!"},
        {INT_MIN, &config, "Wrong Thread Number (" + std::to_string(INT_MIN) + ")!"},
        {2, nullptr, "NULL Pointer of Thread Config."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.threadNum);
        LogCapture log;
        CreationProbe probe;
        int32_t outCount = kUntouched;
        EXPECT_EQ(nullptr, MThreadCreate(c.threadNum, c.config, &outCount));
        EXPECT_EQ(kUntouched, outCount);
        EXPECT_EQ(0, probe.Calls());
        EXPECT_EQ(std::vector<std::string>{c.warning},
                  PoolTexts(log.Records(), kLogWarn, "MThreadCreate"));
    }
}

// The worker array of this count does not fit the allocator's 32-bit size.
TEST_F(CreateTest, OversizedCountFailsAllocationWithOutCountOne) {
    LogCapture log;
    CreationProbe probe;
    const MThreadConfig config{0, 0, nullptr};
    int32_t outCount = kUntouched;
    // An allocation failure also returns null, but unlike rejected input it writes outCount, and
    // the value is 1 rather than 0.
    EXPECT_EQ(nullptr, MThreadCreate(INT_MAX, &config, &outCount));
    EXPECT_EQ(1, outCount);
    EXPECT_EQ(0, probe.Calls());
    EXPECT_TRUE(Contains(PoolTexts(log.Records(), kLogWarn), "Failed to Allocate Memory of"));
}

// The rule receives the zero-based number of the creation call. failedLoopCounters lists the
// worker numbers the warnings must name, and its size gives the number of workers that did start.
struct FailureCase {
    const char* name;
    int32_t threadNum;
    CreationProbe::FailRule rule;
    std::vector<int> failedLoopCounters;
};

// Creation does not stop at the first failure: with calls 2 and 3 of 4 refused, both are reported
// before the closing warning. One missing worker is enough to give up the whole pool, and the
// workers already running must then be ended before the null return.
TEST_F(CreateTest, FailedThreadCreationStopsEveryStartedWorker) {
    const FailureCase cases[] = {
        {"every creation", 3, [](int, const pthread_attr_t*) { return true; }, {0, 1, 2}},
        {"from the third", 4, [](int call, const pthread_attr_t*) { return call >= 2; }, {2, 3}},
        {"only the second", 4, [](int call, const pthread_attr_t*) { return call == 1; }, {1}},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t liveBlocks = g_safeAllocCount.load();
        LogCapture log;
        CreationProbe probe(c.rule);
        const MThreadConfig config{0, 0, "probe"};
        int32_t outCount = kUntouched;

        EXPECT_EQ(nullptr, MThreadCreate(c.threadNum, &config, &outCount));

        EXPECT_EQ(1, outCount);
        // For the row that refuses only the second call this is 4 - 1 = 3 started workers.
        EXPECT_EQ(c.threadNum - static_cast<int>(c.failedLoopCounters.size()), probe.Launched());
        // The exit count rises only after a worker's entry function has returned, so the two
        // counts agree here only if every started worker had finished by the time MThreadCreate
        // returned.
        EXPECT_EQ(probe.Launched(), probe.Exited()) << "a started worker was left running";
        EXPECT_EQ(liveBlocks, g_safeAllocCount.load()) << "worker array not released";
        std::vector<std::string> expected;
        for (int j : c.failedLoopCounters) {
            expected.push_back("Failed to Create Thread " + std::to_string(j) + "!");
        }
        expected.push_back("Not Enough Thread Created!");
        EXPECT_EQ(expected, PoolTexts(log.Records(), kLogWarn, "MThreadCreate"));
    }
}

// A live pool owns two allocations, the pool record and its worker array, hence the + 2. The pool
// is held by a plain pointer because the last check has to run after MThreadDestroy.
TEST_F(CreateTest, CreatedPoolReportsItsWorkersAndFreesBothBlocks) {
    const int32_t liveBlocks = g_safeAllocCount.load();
    const MThreadConfig config{0, 0, nullptr};
    int32_t outCount = kUntouched;
    MThreadPool* pool = MThreadCreate(3, &config, &outCount);
    ASSERT_NE(nullptr, pool);
    EXPECT_EQ(3, outCount);
    EXPECT_EQ(3, pool->threadNum);
    EXPECT_EQ(liveBlocks + 2, g_safeAllocCount.load());
    for (int32_t slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(slot, pool->workers[slot].index);
    }
    MThreadDestroy(pool);
    EXPECT_EQ(liveBlocks, g_safeAllocCount.load());
}

// No worker ever runs outside the CPUs the creating thread was allowed. Where its mask meets them
// and the kernel accepted the pinning (no warning from it), the worker runs inside the mask of its
// recorded flag.
TEST_F(CreateTest, BindFlagsPerWorker) {
    // Workers 4 to 7 get a different flag from the rest: configured 0 gives them 1, 1 gives them 2
    // and 2 gives them 1. Worker 8 is back on the configured flag, which is why the pool has nine
    // workers.
    struct Case {
        int32_t configured;
        std::vector<int32_t> perWorker;  // workers 0..8
    };
    const Case cases[] = {
        {0, {0, 0, 0, 0, 1, 1, 1, 1, 0}},
        {1, {1, 1, 1, 1, 2, 2, 2, 2, 1}},
        {2, {2, 2, 2, 2, 1, 1, 1, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configured);
        LogCapture log;
        cpu_set_t allowed;
        // Read before the pool is made, because creation may pin the calling thread too and the
        // set would then already be narrowed.
        ASSERT_EQ(0, sched_getaffinity(0, sizeof(allowed), &allowed));
        PoolPtr pool = MakePool(9, c.configured);
        ASSERT_NE(nullptr, pool);
        std::vector<int32_t> flags;
        // Sized up front so that each job writes to its own element and the vector never
        // reallocates while a worker holds a reference into it.
        std::vector<cpu_set_t> affinities(pool->threadNum);
        for (int32_t slot = 0; slot < pool->threadNum; ++slot) {
            flags.push_back(pool->workers[slot].bindCoreFlag.load());
            RunOnWorker(pool.get(), slot, [&](int32_t index) {
                sched_getaffinity(0, sizeof(cpu_set_t), &affinities[index]);
            });
        }
        EXPECT_EQ(c.perWorker, flags);
        const std::vector<std::string> refused = PoolTexts(log.Records(), kLogWarn, "ThreadProc");
        for (int32_t slot = 0; slot < pool->threadNum; ++slot) {
            const std::string warning =
                "Fail to Set CPU Affinity for Thead " + std::to_string(slot) + "!";
            cpu_set_t outside;
            // XOR followed by AND leaves the cores the worker has but the creator was not allowed.
            // With affinity {4,5} and allowed {4}, XOR gives {5} and AND keeps {5}, which fails;
            // with affinity {4} and allowed {0,4}, XOR gives {0} and AND leaves nothing.
            CPU_XOR(&outside, &affinities[slot], &allowed);
            CPU_AND(&outside, &outside, &affinities[slot]);
            EXPECT_EQ(CPU_COUNT(&outside), 0) << slot;
            const uint32_t mask = MThreadCoreMask(flags[slot]);
            // The mask is binding only if the pinning was not refused and at least one of its
            // cores was allowed; otherwise the worker may rightly run elsewhere.
            if (!Contains(refused, warning) && MaskMeets(allowed, mask)) {
                EXPECT_TRUE(AffinityWithin(affinities[slot], mask)) << slot;
            }
        }
    }
}

// Only the value 1 asks for the real-time policy. The value 2 keeps normal scheduling but still
// records the raised nice value of -20.
TEST_F(CreateTest, FifoSettingSelectsPolicyAndNiceValue) {
    struct Case {
        int32_t enableFifo;
        int requestedPolicy;
        int requestedPriority;  // FIFO asks for the lowest real-time priority
        int32_t niceValue;
    };
    const Case cases[] = {
        {0, SCHED_OTHER, 0, 0}, {1, SCHED_FIFO, 1, -20}, {2, SCHED_OTHER, 0, -20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enableFifo);
        // Declared before the pool so that it is destroyed after it: a worker's last act is to
        // count its exit in the probe.
        CreationProbe probe;
        PoolPtr pool = MakePool(2, 0, c.enableFifo);
        ASSERT_NE(nullptr, pool);
        // Not an exact count, since a refused FIFO request is followed by another attempt. The
        // first recorded call shows what was asked for, whatever the host then allowed.
        ASSERT_GE(probe.Calls(), 1);
        EXPECT_EQ(c.requestedPolicy, probe.Attrs()[0].policy);
        EXPECT_EQ(c.requestedPriority, probe.Attrs()[0].priority);
        int ran = 0;
        RunOnWorker(pool.get(), 1, [&](int32_t) { ++ran; });
        EXPECT_EQ(1, ran);
        for (int32_t slot = 0; slot < 2; ++slot) {
            EXPECT_EQ(c.niceValue, pool->workers[slot].niceValue);
        }
    }
}

// Where the kernel refuses the real-time policy the workers still start, with inherited scheduling.
TEST_F(CreateTest, RefusedFifoPolicyStillCreatesEveryWorker) {
    LogCapture log;
    // Refuses exactly the calls that carry explicit scheduling, which gives the same refusal on
    // every host, whatever its real-time permissions.
    CreationProbe probe([](int, const pthread_attr_t* attr) {
        int inherit = PTHREAD_INHERIT_SCHED;
        pthread_attr_getinheritsched(attr, &inherit);
        return inherit == PTHREAD_EXPLICIT_SCHED;
    });
    int32_t outCount = kUntouched;
    const MThreadConfig config{0, 1, nullptr};
    PoolPtr pool(MThreadCreate(3, &config, &outCount));
    ASSERT_NE(nullptr, pool);
    EXPECT_EQ(3, outCount);
    std::vector<bool> explicitScheduling;
    for (const CreationProbe::Attr& attr : probe.Attrs()) {
        explicitScheduling.push_back(attr.explicitScheduling);
    }
    // Three workers take four calls: the explicit request is refused, then three inherited ones
    // succeed. FIFO is not tried again for the later workers, so the warning appears once.
    EXPECT_EQ((std::vector<bool>{true, false, false, false}), explicitScheduling);
    EXPECT_EQ(std::vector<std::string>{"Fail to Enable FIFO Policy!"},
              PoolTexts(log.Records(), kLogWarn, "MThreadCreate"));
    // Atomic because the three workers may increment it at the same moment.
    std::atomic<int> ran{0};
    MThreadBootAndWaitRange(
        pool.get(), 0, 3, [](void* arg, int32_t) { ++*static_cast<std::atomic<int>*>(arg); }, &ran);
    EXPECT_EQ(3, ran);
}

TEST_F(CreateTest, WorkerNamesAndTooLongNames) {
    // On Linux a new thread starts with its creator's name, so a worker made without a name is
    // expected to carry that of the test thread.
    const std::string inherited = ThreadName(pthread_self());
    struct Case {
        const char* threadName;
        std::string expected;
    };
    const Case cases[] = {
        {"mthread_worker", "mthread_worker"},
        {"EIS_NOVAR_THREAD", "EIS_NOVAR_THREA"},  // 16 characters: cut to the platform's 15
        {nullptr, inherited},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.threadName ? c.threadName : "null");
        PoolPtr pool = MakePool(1, 0, 0, c.threadName);
        ASSERT_NE(nullptr, pool);
        std::string seen;
        RunOnWorker(pool.get(), 0, [&](int32_t) { seen = ThreadName(pthread_self()); });
        EXPECT_EQ(c.expected, seen);
    }
}

TEST_F(CreateTest, DebugLinesFollowTheWorkflowSwitch) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        // Turned on before creation and off only after destruction, so both calls log under the
        // same setting and the next round starts from off.
        g_apiSwitch.workflowOpen.store(on);
        LogCapture log;
        // release() takes the pool from its owner so that MThreadDestroy can be called by hand
        // while the log is still being captured.
        MThreadPool* pool = MakePool(2).release();
        ASSERT_NE(nullptr, pool);
        MThreadDestroy(pool);
        g_apiSwitch.workflowOpen.store(false);

        const std::vector<std::string> debug = PoolTexts(log.Records(), kLogDebug);
        if (!on) {
            EXPECT_TRUE(debug.empty());
            continue;
        }
        char created[64];
        char destroyed[64];
        // The lines contain the pool's address, so the expected text can only be built at run
        // time.
        snprintf(created, sizeof(created), "2 / 2 threads Created for %p.",
                 static_cast<void*>(pool));
        snprintf(destroyed, sizeof(destroyed), "2 threads Destroyed for %p.",
                 static_cast<void*>(pool));
        // The first Entering and Leaving pair comes from creation and the second from destruction.
        const std::vector<std::string> expected = {"Entering...", created,   "Leaving...",
                                                   "Entering...", destroyed, "Leaving..."};
        EXPECT_EQ(expected, debug);
    }
}

}  // namespace
}  // namespace mthread_test
