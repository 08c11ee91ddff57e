// Strict reader of the comma-separated files of a sensor log: a header line that must name the
// expected columns in order, then rows of exactly as many fields. Every refusal names the file
// and the line ("frames.csv:7: ...").
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

class CsvReader {
  public:
    // Opens `path` and checks its header against `columns`; `label` is the file name used in
    // messages. On failure ok() is false and error() says why.
    CsvReader(const std::string& path, const std::string& label,
              const std::vector<std::string>& columns);

    bool ok() const { return m_error.empty(); }
    const std::string& error() const { return m_error; }

    // Reads the next row into the reader; false at the end of the file or on a malformed row
    // (then ok() is false). Empty lines are skipped.
    bool NextRow();

    // Field accessors of the current row; a field that is not a number of the asked kind sets
    // the error (naming the column) and returns 0.
    int64_t Int(size_t column);
    int32_t Int32(size_t column);
    double Real(size_t column);
    const std::string& Text(size_t column) const { return m_fields[column]; }

    // Sets the error for the current line (a value out of its range, time running backwards).
    void Fail(const std::string& message);

  private:
    std::ifstream m_file;
    std::string m_label;
    std::vector<std::string> m_columns;
    std::vector<std::string> m_fields;
    size_t m_line = 0;
    std::string m_error;
};

// Splits one line at commas (no quoting: sensor logs hold numbers and plain words).
std::vector<std::string> SplitCsvLine(const std::string& line);
