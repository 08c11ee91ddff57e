/*
 * Helpers that let the pool tests build pools, run a callable on a chosen worker, compare CPU
 * sets, pick out the pool's log lines and observe or refuse thread creation. While a CreationProbe
 * lives, creation calls go to its static Create, which finds the probe through g_probe, records
 * the attributes, asks the rule and starts the thread through Trampoline. Trampoline counts the
 * exit in the same probe, so a probe must outlive the threads it launched, and only one can be
 * active at a time.
 */
#include "PoolTestSupport.h"

#include <cerrno>

#include "common/base/Log.h"
#include "platform/TestSeams.h"

namespace mthread_test {
namespace {

CreationProbe* g_probe = nullptr;

struct Launch {
    void* (*entry)(void*);
    void* arg;
    CreationProbe* probe;
};

void RunSlotFn(void* arg, int32_t index) {
    (*static_cast<SlotFn*>(arg))(index);
}

}  // namespace

PoolPtr MakePool(int32_t threadNum, int32_t bindCoreFlag, int32_t enableFifo,
                 const char* threadName) {
    MThreadConfig config{bindCoreFlag, enableFifo, threadName};
    return PoolPtr(MThreadCreate(threadNum, &config, nullptr));
}

void PoolTest::SetUp() {
    CPU_ZERO(&m_affinity);
    ASSERT_EQ(0, sched_getaffinity(0, sizeof(m_affinity), &m_affinity));
}

// Pool creation may pin the test thread, and without this the narrowed set would carry over into
// the next test.
void PoolTest::TearDown() {
    sched_setaffinity(0, sizeof(m_affinity), &m_affinity);
}

// Only the pointer is handed over, so *fn must stay alive until the job has finished.
void Boot(MThreadPool* pool, int32_t slot, SlotFn* fn) {
    MThreadBoot(pool, slot, RunSlotFn, fn);
}

// The by-value fn lives until the wait returns, so the job may also capture the caller's locals by
// reference.
void RunOnWorker(MThreadPool* pool, int32_t slot, SlotFn fn) {
    Boot(pool, slot, &fn);
    MThreadWait(pool, slot);
}

// Cores from 32 up cannot appear in the mask and count as outside. That test comes first because
// shifting a 32-bit value by 32 or more is undefined. An empty set passes.
bool AffinityWithin(const cpu_set_t& affinity, uint32_t mask) {
    for (int core = 0; core < CPU_SETSIZE; ++core) {
        if (CPU_ISSET(core, &affinity) && (core >= 32 || ((mask >> core) & 1u) == 0)) {
            return false;
        }
    }
    return true;
}

bool MaskMeets(const cpu_set_t& cpus, uint32_t mask) {
    for (int core = 0; core < 32; ++core) {
        if (((mask >> core) & 1u) != 0 && CPU_ISSET(core, &cpus)) {
            return true;
        }
    }
    return false;
}

std::string ThreadName(pthread_t thread) {
    // Linux names hold 15 characters and a terminator; the zeroed buffer yields an empty string if
    // the lookup fails.
    char name[16] = {};
    pthread_getname_np(thread, name, sizeof(name));
    return name;
}

CreationProbe::CreationProbe(FailRule rule) : m_rule(rule), m_seam(&CreationProbe::Create) {
    g_probe = this;
}

CreationProbe::~CreationProbe() {
    g_probe = nullptr;
}

int CreationProbe::Calls() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_attrs.size());
}

std::vector<CreationProbe::Attr> CreationProbe::Attrs() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_attrs;
}

int CreationProbe::Create(pthread_t* thread, const pthread_attr_t* attr, void* (*entry)(void*),
                          void* arg) {
    CreationProbe* probe = g_probe;
    int policy = -1;
    int inherit = PTHREAD_INHERIT_SCHED;
    sched_param param{};
    pthread_attr_getschedpolicy(attr, &policy);
    pthread_attr_getinheritsched(attr, &inherit);
    pthread_attr_getschedparam(attr, &param);
    int call = 0;
    {
        // Recorded before the rule is asked, so refused calls count too and the first call is
        // number 0.
        std::lock_guard<std::mutex> lock(probe->m_mutex);
        call = static_cast<int>(probe->m_attrs.size());
        probe->m_attrs.push_back({policy, param.sched_priority, inherit == PTHREAD_EXPLICIT_SCHED});
    }
    if (probe->m_rule != nullptr && probe->m_rule(call, attr)) {
        return EAGAIN;
    }
    // On the heap because the new thread may read it after Create has returned. Trampoline frees
    // it, or the branch below if no thread started.
    auto* launch = new Launch{entry, arg, probe};
    int result = pthread_create(thread, attr, &CreationProbe::Trampoline, launch);
    if (result != 0) {
        delete launch;
        return result;
    }
    ++probe->m_launched;
    return 0;
}

void* CreationProbe::Trampoline(void* launch) {
    Launch copy = *static_cast<Launch*>(launch);
    delete static_cast<Launch*>(launch);
    void* result = copy.entry(copy.arg);
    ++copy.probe->m_exited;
    return result;
}

std::vector<std::string> PoolTexts(const std::vector<eis::platform::testing::LogRecord>& records,
                                   int priority, const char* function) {
    // A null function gives an empty prefix, which every text starts with; "ThreadProc" gives
    // "[ThreadProc.".
    const std::string prefix = function != nullptr ? std::string("[") + function + "." : "";
    std::vector<std::string> texts;
    for (const auto& record : records) {
        if (record.priority == priority && record.tag == EIS_TAG_MTHD &&
            record.text.rfind(prefix, 0) == 0) {
            texts.push_back(eis::platform::testing::StripPrefix(record.text));
        }
    }
    return texts;
}

bool Contains(const std::vector<std::string>& texts, const std::string& text) {
    for (const auto& candidate : texts) {
        if (candidate.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace mthread_test
