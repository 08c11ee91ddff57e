// Host log: standard error or EIS_LOG_FILE, with an in-process capture for tests.
#include "platform/AndroidLog.h"

#include <cstdio>
#include <cstdlib>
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

// The formatted line, cut to what the device logger keeps of one line and then marked as cut.
// Only the kept part is ever held, however long the arguments make the line.
std::string FormatLine(const char* format, va_list args) {
    // One byte more than the limit, so a line of exactly kMaxLogLineBytes fits with its
    // terminating zero and is not cut.
    char text[kMaxLogLineBytes + 1];
    const int length = std::vsnprintf(text, sizeof(text), format, args);
    // A negative result means formatting failed; the raw format string is logged instead, so the
    // line is not lost.
    if (length < 0) {
        return std::string(format).substr(0, kMaxLogLineBytes);
    }
    // vsnprintf returns the length the full line would have had, so a larger value here reveals a
    // cut.
    if (static_cast<size_t>(length) <= kMaxLogLineBytes) {
        return std::string(text, static_cast<size_t>(length));
    }
    // sizeof counts the mark's terminating zero, hence the - 1: 4068 - 8 keeps 4060 bytes of text,
    // and the 8-byte mark brings the result back to 4068.
    const size_t kept = kMaxLogLineBytes - (sizeof(kLogCutMark) - 1);
    return std::string(text, kept) + kLogCutMark;
}

void WriteOut(int priority, const char* tag, const std::string& text) {
    const char* path = std::getenv("EIS_LOG_FILE");
    FILE* out = stderr;
    if (path != nullptr && path[0] != '\0') {
        out = std::fopen(path, "a");
        // A log file that cannot be opened sends the line to standard error.
        if (out == nullptr) {
            out = stderr;
        }
    }
    // back() is undefined on an empty string, so emptiness is tested first.
    bool endsWithNewline = !text.empty() && text.back() == '\n';
    std::fprintf(out, "%c/%s: %s%s", PriorityLetter(priority), tag ? tag : "", text.c_str(),
                 endsWithNewline ? "" : "\n");
    if (out != stderr) {
        std::fclose(out);
    }
}

}  // namespace

void LogVPrint(int priority, const char* tag, const char* format, va_list args) {
    if (format == nullptr) {
        return;
    }
    std::string text = FormatLine(format, args);
    CaptureState& capture = Capture();
    {
        // The lock ends with this block, so file output happens without holding it.
        std::lock_guard<std::mutex> lock(capture.mutex);
        if (capture.installed > 0) {
            capture.records.push_back({priority, tag ? tag : "", text});
            return;
        }
    }
    WriteOut(priority, tag, text);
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
