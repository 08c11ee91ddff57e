/*
 * Writes trace events as a JSON array that grows in place. Write builds each event's text, first
 * adding a metadata event if the thread's name is new or changed, and Append puts in the separator
 * and closing bracket. Until Open succeeds, Write does nothing.
 */
#include "platform/TraceEventFile.h"

namespace eis::platform {
namespace {

// Written after every event and overwritten by the next one.
constexpr char kArrayEnd[] = "\n]\n";
// Three bytes: sizeof gives 4 with the terminating zero, which fputs does not write.
constexpr long kArrayEndLength = sizeof(kArrayEnd) - 1;

std::string JsonEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out.push_back('\\');
        }
        // Control characters are dropped, not escaped; the cast keeps bytes from 0x80 up, which a
        // signed char would make negative.
        if (static_cast<unsigned char>(c) >= 0x20) {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace

TraceEventFile::~TraceEventFile() {
    if (m_file != nullptr) {
        std::fclose(m_file);
    }
}

bool TraceEventFile::Open(const char* path) {
    m_file = std::fopen(path, "w");
    if (m_file == nullptr) {
        return false;
    }
    // Moves nothing; it probes whether the stream can seek, which a pipe cannot.
    m_seekable = std::fseek(m_file, 0, SEEK_CUR) == 0;
    m_empty = true;
    m_threadNames.clear();
    return true;
}

void TraceEventFile::Write(char phase, const std::string& name, long pid, long tid,
                           const std::string& threadName, long long tsMicros) {
    if (m_file == nullptr) {
        return;
    }
    auto known = m_threadNames.find(tid);
    if (known == m_threadNames.end() || known->second != threadName) {
        m_threadNames[tid] = threadName;
        Append("{\"name\":\"thread_name\",\"ph\":\"M\",\"pid\":" + std::to_string(pid) +
               ",\"tid\":" + std::to_string(tid) + ",\"args\":{\"name\":\"" +
               JsonEscaped(threadName) + "\"}}");
    }
    Append("{\"name\":\"" + JsonEscaped(name) + "\",\"cat\":\"camera\",\"ph\":\"" +
           std::string(1, phase) + "\",\"pid\":" + std::to_string(pid) +
           ",\"tid\":" + std::to_string(tid) + ",\"ts\":" + std::to_string(tsMicros) + "}");
    std::fflush(m_file);
}

void TraceEventFile::Append(const std::string& event) {
    // The separator precedes the event, so no trailing comma is left before the bracket.
    std::fputs(m_empty ? "[\n" : ",\n", m_file);
    std::fputs(event.c_str(), m_file);
    m_empty = false;
    if (m_seekable) {
        // Every event is longer than the bracket, so the next one overwrites all of it.
        std::fputs(kArrayEnd, m_file);
        std::fseek(m_file, -kArrayEndLength, SEEK_CUR);
    }
}

}  // namespace eis::platform
