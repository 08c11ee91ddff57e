// The file behind EIS_TRACE_FILE: Chrome trace-event JSON (the array form), which Perfetto and
// chrome://tracing open. The array is closed after every event, so the file is valid JSON at any
// moment the writer is not inside Write: after a stream stops, and even after a crash.
#pragma once

#include <cstdio>
#include <map>
#include <string>

namespace eis::platform {

class TraceEventFile {
  public:
    TraceEventFile() = default;
    ~TraceEventFile();
    TraceEventFile(const TraceEventFile&) = delete;
    TraceEventFile& operator=(const TraceEventFile&) = delete;

    // Creates or truncates `path`; false (errno set) when it cannot be opened for writing.
    bool Open(const char* path);
    bool IsOpen() const { return m_file != nullptr; }

    // One begin ('B') or end ('E') event at `tsMicros`. A thread-name metadata event comes first
    // when thread `tid` shows up for the first time or under another name than before.
    void Write(char phase, const std::string& name, long pid, long tid,
               const std::string& threadName, long long tsMicros);

  private:
    void Append(const std::string& event);

    std::FILE* m_file = nullptr;
    // False for a pipe: its closing bracket could not be taken back, so the array stays open.
    bool m_seekable = false;
    bool m_empty = true;
    std::map<long, std::string> m_threadNames;
};

}  // namespace eis::platform
