// Host stand-in for the Android log: one call that takes a priority, a tag and a printf line.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace eis::platform {

// Android log priorities used by the library.
enum LogPriority : int {
    kLogDebug = 3,
    kLogInfo = 4,
    kLogWarn = 5,
    kLogError = 6,
};

// Most bytes of one line's text, as the device logger keeps them; a longer line is cut to this
// length, its last bytes replaced by kLogCutMark.
inline constexpr size_t kMaxLogLineBytes = 4068;
inline constexpr char kLogCutMark[] = "...[cut]";

// Formats and writes one line as "<D|I|W|E>/<tag>: <text>" to standard error, or appends it to
// the file named by EIS_LOG_FILE. While a test capture is installed the record goes there instead.
// Never fails visibly.
void LogVPrint(int priority, const char* tag, const char* format, va_list args);

}  // namespace eis::platform
