// Core masks, pinning, re-recording bind flags and naming. Pinning may be refused (few cores,
// restricted CPU sets): checks on the resulting affinity apply only where the kernel accepted.
#include <sched.h>

#include <cstdint>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "PoolTestSupport.h"
#include "common/base/Log.h"
#include "common/memory/SafeMemory.h"

namespace mthread_test {
namespace {

using eis::platform::kLogDebug;
using eis::platform::kLogWarn;
using eis::platform::testing::LogCapture;

class BindingTest : public PoolTest {};

TEST_F(BindingTest, CoreMaskTable) {
    // 0xF0 selects cores 4 to 7 and 0x0F cores 0 to 3. Flags outside 0 to 2 give an empty mask.
    const std::pair<int32_t, uint32_t> cases[] = {
        {0, 0xFFu}, {1, 0xF0u}, {2, 0x0Fu}, {3, 0u}, {-1, 0u}};
    for (const auto& [flag, mask] : cases) {
        EXPECT_EQ(mask, MThreadCoreMask(flag)) << flag;
    }
}

TEST_F(BindingTest, BindCoreKeepsTheThreadInsideTheMask) {
    for (int32_t flag : {0, 1, 2, 3, -1}) {
        SCOPED_TRACE(flag);
        int result = 0;
        cpu_set_t after;
        CPU_ZERO(&after);
        // Pinning runs in a short-lived thread, so the changed affinity ends with it and does not
        // carry over to the next flag or the test's own thread. The join also makes both results
        // readable here.
        std::thread([&] {
            result = MThreadBindCore(flag);
            sched_getaffinity(0, sizeof(after), &after);
        }).join();
        // An empty mask must be reported as an error on any machine, so this check comes before
        // the one that tolerates a refusal.
        if (MThreadCoreMask(flag) == 0) {
            EXPECT_EQ(-1, result);
            continue;
        }
        if (result != 0) {
            continue;  // refused by this machine
        }
        EXPECT_TRUE(AffinityWithin(after, MThreadCoreMask(flag)));
    }
}

TEST_F(BindingTest, ChangeBindCoreFlagRecordsTheFlagInEveryWorker) {
    PoolPtr pool = MakePool(6, 1);
    ASSERT_NE(nullptr, pool);
    MThreadChangeBindCoreFlag(pool.get(), 2);  // while the workers may still be starting
    for (int32_t slot = 0; slot < pool->threadNum; ++slot) {
        EXPECT_EQ(2, pool->workers[slot].bindCoreFlag.load()) << slot;
    }
    // A task on the last of the six workers shows that it still accepts work after the flag
    // change.
    int ran = 0;
    RunOnWorker(pool.get(), 5, [&](int32_t) { ++ran; });
    EXPECT_EQ(1, ran);
}

TEST_F(BindingTest, OperationsOnAPoolWithoutWorkersOnlyWarn) {
    struct Case {
        const char* name;
        MThreadPool* (*makePool)();
        std::string warning;
    };
    const Case cases[] = {
        {"null", []() -> MThreadPool* { return nullptr; }, "NULL Pointer of Thread Pool."},
        {"empty",
         []() {
             auto* pool = static_cast<MThreadPool*>(SafeNew(sizeof(MThreadPool)));
             *pool = MThreadPool{nullptr, 0};
             return pool;
         },
         "NULL Pointer / Threads (0) of Thread Pool."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted before the pool is made, so the final comparison balances only if MThreadDestroy
        // frees the record. In the null case nothing is allocated and the count must stay put.
        const int32_t liveBlocks = g_safeAllocCount.load();
        MThreadPool* pool = c.makePool();
        LogCapture log;
        g_apiSwitch.workflowOpen.store(true);
        MThreadChangeBindCoreFlag(pool, 1);
        MThreadDestroy(pool);
        g_apiSwitch.workflowOpen.store(false);
        // One warning comes from the flag change and one from the destroy call, both with the same
        // text.
        EXPECT_EQ((std::vector<std::string>{c.warning, c.warning}),
                  PoolTexts(log.Records(), kLogWarn));
        EXPECT_EQ((std::vector<std::string>{"Entering...", "Leaving..."}),
                  PoolTexts(log.Records(), kLogDebug, "MThreadDestroy"));
        EXPECT_EQ(liveBlocks, g_safeAllocCount.load()) << "pool record not released";
    }
}

TEST_F(BindingTest, SetNameNamesTheGivenOrTheCallingThread) {
    std::string named;
    std::string unchanged;
    // A separate thread takes the new name so that the thread running the tests keeps its own.
    std::thread([&] {
        MThreadSetName(nullptr, "renamed_self");
        named = ThreadName(pthread_self());
        // A null name is ignored, so the name set just before must still be there.
        MThreadSetName(nullptr, nullptr);
        unchanged = ThreadName(pthread_self());
    }).join();
    EXPECT_EQ("renamed_self", named);
    EXPECT_EQ("renamed_self", unchanged);

    // The promise holds the thread alive while it is named and read back through its handle, which
    // must not be used after the join.
    std::promise<void> named_done;
    std::thread other([done = named_done.get_future()]() mutable { done.wait(); });
    pthread_t handle = other.native_handle();
    MThreadSetName(&handle, "by_handle");
    const std::string byHandle = ThreadName(handle);
    // Has to come before the join, which would otherwise wait forever.
    named_done.set_value();
    other.join();
    EXPECT_EQ("by_handle", byHandle);
}

}  // namespace
}  // namespace mthread_test
