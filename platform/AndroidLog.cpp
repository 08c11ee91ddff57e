// Host log: standard error or EIS_LOG_FILE, with an in-process capture for tests.
#include "platform/AndroidLog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/TestSeams.h"

namespace eis::platform {
namespace {

// Formats printf-style log lines and sends each one to an in-process record list or to a stream.
// The state below pairs a count of live captures with the one list they share, both guarded by its
// mutex. LogVPrint formats first, then checks the count under the lock: above zero the line is
// stored, otherwise it is written out. Capture objects raise the count when built and lower it
// when destroyed, emptying the list both times.
struct CaptureState {
    std::mutex mutex;
    int installed = 0;
    std::vector<testing::LogRecord> records;
};

CaptureState& Capture() {
    static CaptureState state;
    return state;
}

char PriorityLetter(int priority) {
    switch (priority) {
        case kLogDebug:
            return 'D';
        case kLogInfo:
            return 'I';
        case kLogWarn:
            return 'W';
        case kLogError:
            return 'E';
        default:
            return 'V';
    }
}

// One line's text in a fixed buffer. Formatting and writing a line allocate nothing, so a line
// that reports an exhausted heap (or any failure under it) can always be written.
struct LineText {
    char text[kMaxLogLineBytes + 1];
    size_t length = 0;
};

// The formatted line, cut to what the device logger keeps of one line and then marked as cut.
// Only the kept part is ever held, however long the arguments make the line. A format the C
// library cannot expand is written as it stands.
void FormatLine(const char* format, va_list args, LineText& line) {
    const int length = std::vsnprintf(line.text, sizeof(line.text), format, args);
    if (length < 0) {
        line.length = std::min(std::strlen(format), kMaxLogLineBytes);
        std::memcpy(line.text, format, line.length);
    } else if (static_cast<size_t>(length) <= kMaxLogLineBytes) {
        line.length = static_cast<size_t>(length);
    } else {
        const size_t kept = kMaxLogLineBytes - (sizeof(kLogCutMark) - 1);
        std::memcpy(line.text + kept, kLogCutMark, sizeof(kLogCutMark) - 1);
        line.length = kMaxLogLineBytes;
    }
    line.text[line.length] = '\0';
}

void WriteOut(int priority, const char* tag, const LineText& line) {
    const char* path = std::getenv("EIS_LOG_FILE");
    FILE* out = stderr;
    if (path != nullptr && path[0] != '\0') {
        out = std::fopen(path, "a");
        if (out == nullptr) {
            out = stderr;
        }
    }
    bool endsWithNewline = line.length > 0 && line.text[line.length - 1] == '\n';
    std::fprintf(out, "%c/%s: %.*s%s", PriorityLetter(priority), tag ? tag : "",
                 static_cast<int>(line.length), line.text, endsWithNewline ? "" : "\n");
    if (out != stderr) {
        std::fclose(out);
    }
}

// Hands the line to an installed test capture; false when none is installed. The capture's
// own copy may fail to allocate: the line is then dropped, never thrown out of the log call.
bool Captured(int priority, const char* tag, const LineText& line) {
    CaptureState& capture = Capture();
    std::lock_guard<std::mutex> lock(capture.mutex);
    if (capture.installed == 0) {
        return false;
    }
    try {
        capture.records.push_back({priority, tag ? tag : "", std::string(line.text, line.length)});
    } catch (...) {
    }
    return true;
}

}  // namespace

void LogVPrint(int priority, const char* tag, const char* format, va_list args) {
    if (format == nullptr) {
        return;
    }
    LineText line;
    FormatLine(format, args, line);
    if (!Captured(priority, tag, line)) {
        WriteOut(priority, tag, line);
    }
}

namespace testing {

LogCapture::LogCapture() {
    std::lock_guard<std::mutex> lock(Capture().mutex);
    // A count rather than a flag, so captures may overlap and lines are collected until the last
    // one ends.
    ++Capture().installed;
    Capture().records.clear();
}

LogCapture::~LogCapture() {
    std::lock_guard<std::mutex> lock(Capture().mutex);
    --Capture().installed;
    Capture().records.clear();
}

std::vector<LogRecord> LogCapture::Records() const {
    // The records are copied out under the lock, so callers can walk them while other threads keep
    // logging.
    std::lock_guard<std::mutex> lock(Capture().mutex);
    return Capture().records;
}

namespace {

// The texts of the records of one priority, each passed through `shown`.
std::vector<std::string> TextsOf(const std::vector<LogRecord>& records, int priority,
                                 std::string (*shown)(const std::string&)) {
    std::vector<std::string> texts;
    for (const LogRecord& record : records) {
        if (record.priority == priority) {
            texts.push_back(shown(record.text));
        }
    }
    return texts;
}

}  // namespace

std::vector<std::string> LogCapture::Texts(int priority) const {
    return TextsOf(Records(), priority, StripPrefix);
}

std::vector<std::string> LogCapture::Named(int priority) const {
    return TextsOf(Records(), priority, WithoutLineNumber);
}

void LogCapture::Clear() {
    std::lock_guard<std::mutex> lock(Capture().mutex);
    Capture().records.clear();
}

std::string WithoutLineNumber(const std::string& text) {
    const size_t close = text.find("] ");
    if (text.empty() || text[0] != '[' || close == std::string::npos) {
        return text;
    }
    // Searching backwards from the bracket finds the last dot before it, so dots in the name
    // survive: "[a.b.12] x" becomes "[a.b] x".
    const size_t dot = text.rfind('.', close);
    if (dot == std::string::npos) {
        return text;
    }
    return text.substr(0, dot) + text.substr(close);
}

std::string StripPrefix(const std::string& text) {
    if (text.empty() || text[0] != '[') {
        return text;
    }
    size_t close = text.find("] ");
    if (close == std::string::npos) {
        return text;
    }
    // Skips both the bracket and the space: "[Run.42] done" has its bracket at 7, so the text
    // starts at 9.
    return text.substr(close + 2);
}

}  // namespace testing
}  // namespace eis::platform
