// Shared pieces of the pool tests: an owning pool pointer, a fixture that keeps the test thread's
// CPU affinity, running a lambda on a worker, and a probe over thread creation.
#pragma once

#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/thread/mthread/MThread.h"
#include "common/thread/mthread/ThreadCreateSeam.h"
#include "platform/TestSeams.h"

namespace mthread_test {

struct PoolDestroyer {
    void operator()(MThreadPool* pool) const { MThreadDestroy(pool); }
};
using PoolPtr = std::unique_ptr<MThreadPool, PoolDestroyer>;

PoolPtr MakePool(int32_t threadNum, int32_t bindCoreFlag = 0, int32_t enableFifo = 0,
                 const char* threadName = nullptr);

// Creating a pool with bind-core flag 1 pins the creating thread; this undoes it after each test.
class PoolTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

  private:
    cpu_set_t m_affinity{};
};

using SlotFn = std::function<void(int32_t index)>;
// Boots `fn` on the worker in `slot` (or inline for a null pool).
void Boot(MThreadPool* pool, int32_t slot, SlotFn* fn);
// Boots `fn` on a worker and waits for it.
void RunOnWorker(MThreadPool* pool, int32_t slot, SlotFn fn);

std::string ThreadName(pthread_t thread);
// True when every CPU of the affinity is one of the mask's.
bool AffinityWithin(const cpu_set_t& affinity, uint32_t mask);
// True when the mask holds at least one CPU of the set.
bool MaskMeets(const cpu_set_t& cpus, uint32_t mask);

// While alive, the pool's thread creations go through this probe. Call number n (from 0) fails
// with EAGAIN when the rule says so; every thread that does start is counted when it ends.
class CreationProbe {
  public:
    using FailRule = bool (*)(int call, const pthread_attr_t* attr);
    explicit CreationProbe(FailRule rule = nullptr);
    ~CreationProbe();

    // Scheduling settings of the attribute handed to one creation call.
    struct Attr {
        int policy;
        int priority;
        bool explicitScheduling;
    };

    int Calls() const;
    int Launched() const { return m_launched.load(); }
    int Exited() const { return m_exited.load(); }
    std::vector<Attr> Attrs() const;

  private:
    static int Create(pthread_t* thread, const pthread_attr_t* attr, void* (*entry)(void*),
                      void* arg);
    static void* Trampoline(void* launch);

    FailRule m_rule;
    mutable std::mutex m_mutex;
    std::vector<Attr> m_attrs;
    std::atomic<int> m_launched{0};
    std::atomic<int> m_exited{0};
    eis::mthread::testing::ScopedThreadCreate m_seam;
};

// Log texts (prefix stripped) of one priority under the pool's tag; with a function name, only
// the lines that name it in their prefix (workers log machine-dependent warnings of their own).
std::vector<std::string> PoolTexts(const std::vector<eis::platform::testing::LogRecord>& records,
                                   int priority, const char* function = nullptr);
bool Contains(const std::vector<std::string>& texts, const std::string& text);

}  // namespace mthread_test
