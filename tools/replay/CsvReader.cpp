/*
 * Turns a comma-separated file into checked rows, one at a time. The constructor opens the file
 * and matches the header, NextRow splits a line into the current fields, and the accessors convert
 * those fields on demand. All of them report through one error text that, once set, makes NextRow
 * return false, so a caller can read a whole row and test ok() once afterwards.
 */
#include "tools/replay/CsvReader.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

// Gives one field more than there are commas: "a,,b" yields three with an empty middle one, and an
// empty line yields a single empty field. Carriage returns are dropped, so files with CRLF endings
// match too.
std::vector<std::string> SplitCsvLine(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    for (char c : line) {
        if (c == ',') {
            fields.push_back(field);
            field.clear();
        } else if (c != '\r') {
            field.push_back(c);
        }
    }
    fields.push_back(field);
    return fields;
}

namespace {

std::string Joined(const std::vector<std::string>& columns) {
    std::string text;
    for (const std::string& column : columns) {
        text += (text.empty() ? "" : ",") + column;
    }
    return text;
}

}  // namespace

CsvReader::CsvReader(const std::string& path, const std::string& label,
                     const std::vector<std::string>& columns)
    : m_file(path), m_label(label), m_columns(columns) {
    if (!m_file) {
        m_error = m_label + ": cannot open " + path;
        return;
    }
    std::string header;
    m_line = 1;
    if (!std::getline(m_file, header)) {
        Fail("empty file, expected the header \"" + Joined(columns) + "\"");
        return;
    }
    if (SplitCsvLine(header) != columns) {
        Fail("header is \"" + header + "\", expected \"" + Joined(columns) + "\"");
    }
}

void CsvReader::Fail(const std::string& message) {
    // The first message wins. A failed accessor returns 0, and a later check tripping over that 0
    // must not hide the real cause.
    if (m_error.empty()) {
        m_error = m_label + ":" + std::to_string(m_line) + ": " + message;
    }
}

bool CsvReader::NextRow() {
    if (!ok()) {
        return false;
    }
    std::string line;
    while (std::getline(m_file, line)) {
        // Blank lines are counted too, so messages give the line number an editor shows.
        ++m_line;
        if (line.empty() || line == "\r") {
            continue;
        }
        m_fields = SplitCsvLine(line);
        // The accessors index m_fields without a bounds check, so a short row has to be refused
        // here.
        if (m_fields.size() != m_columns.size()) {
            Fail("expected " + std::to_string(m_columns.size()) + " fields, found " +
                 std::to_string(m_fields.size()));
            return false;
        }
        return true;
    }
    return false;
}

int64_t CsvReader::Int(size_t column) {
    const std::string& text = m_fields[column];
    // strtoll reports overflow only by setting errno, so an older ERANGE has to be cleared first.
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    // An empty text needs its own test, since end then already points at the terminator; "12x" is
    // caught by the character left at end.
    if (text.empty() || *end != '\0' || errno == ERANGE) {
        Fail(m_columns[column] + " \"" + text + "\" is not an integer");
        return 0;
    }
    return value;
}

int32_t CsvReader::Int32(size_t column) {
    int64_t value = Int(column);
    // 3000000000 passes Int but is refused here. When Int itself failed, its 0 is in range and
    // adds no second message.
    if (value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max()) {
        Fail(m_columns[column] + " " + m_fields[column] + " is out of the 32-bit range");
        return 0;
    }
    return static_cast<int32_t>(value);
}

double CsvReader::Real(size_t column) {
    const std::string& text = m_fields[column];
    errno = 0;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // strtod accepts "inf" and "nan" as numbers, so finiteness is tested separately.
    if (text.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(value)) {
        Fail(m_columns[column] + " \"" + text + "\" is not a finite number");
        return 0.0;
    }
    return value;
}
