// Handing tasks to workers: inline null-pool runs, waits, back-to-back boots, destroy during a
// task, ranges, and a signal reaching a parked worker.
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "PoolTestSupport.h"

namespace mthread_test {
namespace {

using std::chrono::milliseconds;

class HandOffTest : public PoolTest {};

// Records (index, thread) of every run.
struct RunLog {
    // Workers of one range may run the task at the same time, so both vectors are changed under
    // this lock.
    std::mutex mutex;
    std::vector<int32_t> indices;
    std::vector<pthread_t> threads;

    // Static so that it can be passed as a plain function pointer. The log arrives through the
    // task argument.
    static void Task(void* arg, int32_t index) {
        auto* log = static_cast<RunLog*>(arg);
        std::lock_guard<std::mutex> lock(log->mutex);
        log->indices.push_back(index);
        log->threads.push_back(pthread_self());
    }
};

TEST_F(HandOffTest, NullPoolRunsTasksInlineWithTheSlotAsIndex) {
    struct Case {
        const char* name;
        void (*call)(RunLog* log);
        std::vector<int32_t> indices;
    };
    // A range is a first slot and a count, not an end: 2 and 3 run slots 2, 3 and 4. Counts of
    // zero or less and null tasks run nothing.
    const Case cases[] = {
        {"boot", [](RunLog* log) { MThreadBoot(nullptr, 5, RunLog::Task, log); }, {5}},
        {"range",
         [](RunLog* log) { MThreadBootRange(nullptr, 2, 3, RunLog::Task, log); },
         {2, 3, 4}},
        {"empty range",
         [](RunLog* log) { MThreadBootRange(nullptr, 0, 0, RunLog::Task, log); },
         {}},
        {"negative range",
         [](RunLog* log) { MThreadBootRange(nullptr, 0, -1, RunLog::Task, log); },
         {}},
        {"boot and wait",
         [](RunLog* log) { MThreadBootAndWaitRange(nullptr, 1, 2, RunLog::Task, log); },
         {1, 2}},
        {"null task",
         [](RunLog* log) {
             MThreadBoot(nullptr, 1, nullptr, log);
             MThreadBootRange(nullptr, 0, 2, nullptr, log);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunLog log;
        c.call(&log);
        // With no pool the tasks have already run inside the call, so both waits have to return at
        // once.
        MThreadWait(nullptr, 0);
        MThreadWaitRange(nullptr, 0, 4);
        EXPECT_EQ(c.indices, log.indices);
        for (pthread_t thread : log.threads) {
            EXPECT_TRUE(pthread_equal(pthread_self(), thread));
        }
    }
}

TEST_F(HandOffTest, WaitWithoutBootReturnsAndLeavesTheWorkerUsable) {
    PoolPtr pool = MakePool(2);
    ASSERT_NE(nullptr, pool);
    // Nothing was started, so these waits must not block. The task below then shows that they did
    // not upset the next hand-off.
    MThreadWait(pool.get(), 1);
    MThreadWaitRange(pool.get(), 0, 2);
    int32_t seenIndex = -1;
    RunOnWorker(pool.get(), 1, [&](int32_t index) { seenIndex = index; });
    EXPECT_EQ(1, seenIndex);
}

TEST_F(HandOffTest, SecondBootStartsOnlyAfterTheFirstTaskFinished) {
    PoolPtr pool = MakePool(1);
    ASSERT_NE(nullptr, pool);
    std::mutex mutex;
    std::vector<std::string> events;
    auto record = [&](const char* event) {
        std::lock_guard<std::mutex> lock(mutex);
        events.emplace_back(event);
    };
    // Boot receives only the address of the function, so both function objects must stay alive
    // until the wait further down has returned.
    SlotFn first = [&](int32_t) {
        record("first begins");
        // Long enough for a second task that started too early to be recorded between the two
        // events.
        std::this_thread::sleep_for(milliseconds(30));
        record("first ends");
    };
    SlotFn second = [&](int32_t) { record("second runs"); };

    Boot(pool.get(), 0, &first);
    // Must block until the first task has ended, since the worker holds one task at a time.
    Boot(pool.get(), 0, &second);
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Two events are certain here. The third may be there already, because the second task can
        // run before this lock is taken.
        ASSERT_GE(events.size(), 2u) << "second boot returned while the first task ran";
        EXPECT_EQ("first ends", events[1]);
    }
    MThreadWait(pool.get(), 0);
    EXPECT_EQ((std::vector<std::string>{"first begins", "first ends", "second runs"}), events);
    // The worker forgets its task once it has run, so a later wake-up finds no old function or
    // argument.
    EXPECT_EQ(nullptr, pool->workers[0].taskFunc);
    EXPECT_EQ(nullptr, pool->workers[0].taskArg);
}

TEST_F(HandOffTest, DestroyLetsTheRunningTaskFinish) {
    MThreadPool* pool = MakePool(2).release();
    ASSERT_NE(nullptr, pool);
    std::atomic<int> finished{0};
    SlotFn slow = [&](int32_t) {
        std::this_thread::sleep_for(milliseconds(30));
        ++finished;
    };
    Boot(pool, 0, &slow);
    Boot(pool, 1, &slow);
    // Called without a wait on purpose: destruction itself has to let both sleeping tasks end. A
    // task cut short would leave the count below 2.
    MThreadDestroy(pool);
    EXPECT_EQ(2, finished.load());
}

TEST_F(HandOffTest, RangesRunEachSlotOnItsOwnWorker) {
    PoolPtr pool = MakePool(4);
    ASSERT_NE(nullptr, pool);
    RunLog partial;
    MThreadBootAndWaitRange(pool.get(), 1, 2, RunLog::Task, &partial);
    // The workers finish in no fixed order, so the indices are sorted before comparing.
    std::sort(partial.indices.begin(), partial.indices.end());
    EXPECT_EQ((std::vector<int32_t>{1, 2}), partial.indices);
    ASSERT_EQ(2u, partial.threads.size());
    EXPECT_FALSE(pthread_equal(partial.threads[0], partial.threads[1]));
    for (pthread_t thread : partial.threads) {
        EXPECT_FALSE(pthread_equal(pthread_self(), thread));
    }

    // Many hand-offs in a row: each round's results are visible once its wait returns.
    std::vector<int> counts(4, 0);
    // After round r each count must be exactly r, so a lost or doubled start shows up in the round
    // where it happens. Plain ints are enough: each worker touches only its own element, and the
    // wait orders those writes before the check.
    for (int round = 1; round <= 200; ++round) {
        MThreadBootAndWaitRange(
            pool.get(), 0, 4,
            [](void* arg, int32_t index) { ++(*static_cast<std::vector<int>*>(arg))[index]; },
            &counts);
        ASSERT_EQ(std::vector<int>(4, round), counts);
    }
}

void IgnoreSignal(int) {}

// A signal that interrupts a parked worker's wait must not count as a start.
TEST_F(HandOffTest, SignalToAParkedWorkerStartsNothing) {
    struct sigaction action {};
    struct sigaction previous {};
    // A real handler is needed: an ignored signal would not interrupt the wait, and the default
    // action would end the process. The flags stay zero, so SA_RESTART is not requested.
    action.sa_handler = IgnoreSignal;
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(0, sigaction(SIGUSR1, &action, &previous));

    PoolPtr pool = MakePool(1);
    ASSERT_NE(nullptr, pool);
    std::this_thread::sleep_for(milliseconds(20));  // let the worker park on its start semaphore
    // Signals are spaced out because pending ones of the same number merge into one.
    for (int k = 0; k < 3; ++k) {
        pthread_kill(pool->workers[0].thread, SIGUSR1);
        std::this_thread::sleep_for(milliseconds(5));
    }
    std::atomic<bool> done{false};
    // The task is slow so that a completion left over from a false start would end the wait before
    // done is set.
    RunOnWorker(pool.get(), 0, [&](int32_t) {
        std::this_thread::sleep_for(milliseconds(20));
        done = true;
    });
    EXPECT_TRUE(done.load()) << "wait returned before the task finished";
    // The worker has to be gone before the old handling returns, since by default SIGUSR1 ends the
    // process.
    pool.reset();
    sigaction(SIGUSR1, &previous, nullptr);
}

}  // namespace
}  // namespace mthread_test
