// Appending debug CSV files: format the path, open for appending, maybe write the header, write
// the rows, close. Every dump routine differs only in its file and its rows, so each one is a
// row writer handed to AppendCsv. Nothing stays open between calls and nothing is truncated.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "common/dump/CsvFiles.h"

// Capacity of a formatted path or line, terminating zero included: a longer line is dropped
// whole, never truncated.
constexpr size_t kCsvLineCapacity = 400;

// Only bit 0 of a dump switch byte counts.
inline bool DumpSwitchOn(uint8_t dumpSwitch) {
    return (dumpSwitch & 1u) != 0;
}

// Value `index` of a record's list, or 0 when the list is shorter: a dump writes what a record
// holds and never reads past it.
inline double CsvValueAt(const std::vector<double>& values, size_t index) {
    return index < values.size() ? values[index] : 0.0;
}

// One dump file opened for appending ("a+") for the time of one call, closed on destruction.
class CsvAppender {
  public:
    // Formats the path of `file` for `prefix` and opens it; when it cannot be opened, writes
    // "Error: <path> open failed!" in the name of `routine`.
    CsvAppender(const char* routine, const CsvFile& file, const char* prefix);
    ~CsvAppender();
    CsvAppender(const CsvAppender&) = delete;
    CsvAppender& operator=(const CsvAppender&) = delete;

    bool IsOpen() const { return m_file != nullptr; }
    // Formats one line with the bounded formatter and writes it; a line that does not fit the
    // line capacity is left out. Write errors are ignored (a dump never stops stabilisation).
    void Line(const char* format, ...) __attribute__((format(printf, 2, 3)));

  private:
    std::FILE* m_file = nullptr;
};

// Appends to the file of `file` for `prefix`: the header line when `withHeader`, then whatever
// `rows` writes through the appender it is given. 0, or 1 when the file cannot be opened.
template <typename Rows>
int32_t AppendCsv(const char* routine, const CsvFile& file, const char* prefix, bool withHeader,
                  const Rows& rows) {
    CsvAppender out(routine, file, prefix);
    if (!out.IsOpen()) {
        return 1;
    }
    if (withHeader) {
        out.Line("%s", file.header);
    }
    rows(out);
    return 0;
}
