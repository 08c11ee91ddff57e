/*
 * Opens one dump file per appender and writes each line to it in a single call after formatting it
 * on the stack. Callers check IsOpen before Line, which uses the handle directly.
 */
#include "common/dump/CsvAppend.h"

#include <cstdarg>

#include "common/base/Log.h"
#include "common/bounded/BoundedFormat.h"

CsvAppender::CsvAppender(const char* routine, const CsvFile& file, const char* prefix) {
    char path[kCsvLineCapacity];
    if (sprintf_s(path, sizeof(path), file.pattern, prefix != nullptr ? prefix : "") < 0) {
        EIS_LOGE_IN(routine, "Error: %s open failed!\n", path);
        return;
    }
    m_file = std::fopen(path, "a+");
    if (m_file == nullptr) {
        EIS_LOGE_IN(routine, "Error: %s open failed!\n", path);
    }
}

CsvAppender::~CsvAppender() {
    if (m_file != nullptr) {
        std::fclose(m_file);
    }
}

void CsvAppender::Line(const char* format, ...) {
    char line[kCsvLineCapacity];
    va_list args;
    va_start(args, format);
    const int written = vsprintf_s(line, sizeof(line), format, args);
    va_end(args);
    // Skips both -1, a line needing more than 399 characters, and 0, an empty line.
    if (written > 0) {
        std::fwrite(line, 1, static_cast<size_t>(written), m_file);
    }
}
