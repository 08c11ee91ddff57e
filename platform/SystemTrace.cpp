// Host system trace: Chrome trace-event JSON in EIS_TRACE_FILE, or an in-process capture.
#include "platform/SystemTrace.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/AndroidLog.h"
#include "platform/TestSeams.h"
#include "platform/TraceEventFile.h"

namespace eis::platform {
namespace {

struct TraceState {
    std::mutex mutex;
    std::atomic<bool> ready{false};
    int captures = 0;
    std::vector<testing::TraceEvent> events;
    TraceEventFile file;     // opened on the first marker, kept for the life of the process
    std::string failedPath;  // a path that could not be opened, warned about once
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

// Linux keeps 15 characters of a thread's name.
std::string ThreadName() {
    char name[16] = {};
    if (pthread_getname_np(pthread_self(), name, sizeof(name)) != 0) {
        return "";
    }
    return name;
}

// The library's tag and line prefix: this layer sits below the logging macros.
void Warn(const char* function, int line, const char* format, ...) {
    std::string number = std::to_string(line);
    number.resize(std::max<size_t>(number.size(), 4), ' ');  // as "%-4d"
    const std::string prefixed = "[" + std::string(function) + "." + number + "] " + format;
    va_list args;
    va_start(args, format);
    LogVPrint(kLogWarn, "EIS_NOVAR026_ALGO", prefixed.c_str(), args);
    va_end(args);
}

// The trace file, opened on the first marker; false when there is none to write.
bool OpenTraceFile(TraceState& state) {
    if (state.file.IsOpen()) {
        return true;
    }
    const char* path = TraceFilePath();
    if (path == nullptr || state.failedPath == path) {
        return false;
    }
    if (!state.file.Open(path)) {
        state.failedPath = path;
        Warn(__func__, __LINE__, "trace file %s cannot be opened (%s): no trace is written", path,
             std::strerror(errno));
        return false;
    }
    return true;
}

void Record(char phase, const std::string& name) {
    TraceState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    long tid = ThreadId();
    if (state.captures > 0) {
        state.events.push_back({phase, name, tid});
        return;
    }
    if (OpenTraceFile(state)) {
        state.file.Write(phase, name, static_cast<long>(getpid()), tid, ThreadName(), NowMicros());
    }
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
