// Host system trace: Chrome trace-event JSON in EIS_TRACE_FILE, or an in-process capture.
#include "platform/SystemTrace.h"

#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "platform/TestSeams.h"

namespace eis::platform {
namespace {

struct TraceState {
    std::mutex mutex;
    std::atomic<bool> ready{false};
    int captures = 0;
    std::vector<testing::TraceEvent> events;
    FILE* file = nullptr;  // opened on first marker, kept for the life of the process
};

TraceState& State() {
    static TraceState state;
    return state;
}

// Names of the open sections of this thread, so an end marker can carry its begin's name.
thread_local std::vector<std::string> t_openSections;

const char* TraceFilePath() {
    const char* path = std::getenv("EIS_TRACE_FILE");
    return (path != nullptr && path[0] != '\0') ? path : nullptr;
}

long ThreadId() {
    return static_cast<long>(syscall(SYS_gettid));
}

long long NowMicros() {
    timeval now{};
    gettimeofday(&now, nullptr);
    return static_cast<long long>(now.tv_sec) * 1000000LL + now.tv_usec;
}

std::string JsonEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out.push_back('\\');
        }
        if (static_cast<unsigned char>(c) >= 0x20) {
            out.push_back(c);
        }
    }
    return out;
}

void Record(char phase, const std::string& name) {
    TraceState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    long tid = ThreadId();
    if (state.captures > 0) {
        state.events.push_back({phase, name, tid});
        return;
    }
    const char* path = TraceFilePath();
    if (path == nullptr) {
        return;
    }
    if (state.file == nullptr) {
        state.file = std::fopen(path, "w");
        if (state.file == nullptr) {
            return;
        }
        // The JSON array form may stay open: trace viewers accept a missing closing bracket.
        std::fputs("[\n", state.file);
    }
    std::fprintf(state.file,
                 "{\"name\":\"%s\",\"cat\":\"camera\",\"ph\":\"%c\",\"pid\":%d,\"tid\":%ld,"
                 "\"ts\":%lld},\n",
                 JsonEscaped(name).c_str(), phase, static_cast<int>(getpid()), tid, NowMicros());
    std::fflush(state.file);
}

}  // namespace

bool TraceIsReady() {
    return State().ready.load(std::memory_order_acquire);
}

void TraceSetup() {
    State().ready.store(true, std::memory_order_release);
}

uint64_t TraceEnabledTags() {
    std::lock_guard<std::mutex> lock(State().mutex);
    bool enabled = State().captures > 0 || TraceFilePath() != nullptr;
    return enabled ? kTraceTagCamera : 0;
}

void TraceBegin(const char* name) {
    std::string section = name ? name : "";
    t_openSections.push_back(section);
    Record('B', section);
}

void TraceEnd() {
    if (t_openSections.empty()) {
        return;  // an unmatched end marker would break the per-thread pairing
    }
    std::string section = t_openSections.back();
    t_openSections.pop_back();
    Record('E', section);
}

namespace testing {

TraceCapture::TraceCapture() {
    std::lock_guard<std::mutex> lock(State().mutex);
    ++State().captures;
    State().events.clear();
}

TraceCapture::~TraceCapture() {
    std::lock_guard<std::mutex> lock(State().mutex);
    --State().captures;
    State().events.clear();
}

std::vector<TraceEvent> TraceCapture::Events() const {
    std::lock_guard<std::mutex> lock(State().mutex);
    return State().events;
}

}  // namespace testing
}  // namespace eis::platform
