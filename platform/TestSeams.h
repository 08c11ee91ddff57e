// In-process seams of the host platform layer, for tests only (not exported from the library).
#pragma once

#include <string>
#include <vector>

namespace eis::platform::testing {

struct LogRecord {
    int priority;
    std::string tag;
    std::string text;
};

// While alive, every log line is collected here instead of being written out.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogRecord> Records() const;
    // Records of one priority, with the "[function.line] " prefix removed from each text.
    std::vector<std::string> Texts(int priority) const;
    // Records of one priority as "[function] text": the prefix keeps the function it names and
    // drops the source line, which moves with every edit.
    std::vector<std::string> Named(int priority) const;
    void Clear();
};

// "[function.line] text" as "[function] text"; other texts as they are.
std::string WithoutLineNumber(const std::string& text);
// Removes a leading "[function.line] " prefix, if any.
std::string StripPrefix(const std::string& text);

// Property values set here take precedence over the EIS_PROPERTIES file.
void SetProperty(const std::string& name, const std::string& value);
void ClearProperty(const std::string& name);
void ClearAllProperties();

struct TraceEvent {
    char phase;  // 'B' or 'E'
    std::string name;
    long tid;
};

// While alive, the camera trace tag is enabled and markers are collected here.
class TraceCapture {
  public:
    TraceCapture();
    ~TraceCapture();
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    std::vector<TraceEvent> Events() const;
};

}  // namespace eis::platform::testing
