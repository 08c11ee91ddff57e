#include "tools/tuning_check/TuningFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "config/MallocAllocator.h"

namespace TuningCheck {
namespace {

// Where the XML itself is broken. The library's reader only says that it is; the same XML
// library, asked again, tells the line.
std::string XmlErrorAt(const std::string& path, int* line) {
    tinyxml2::XMLDocument document;
    document.LoadFile(path.c_str());
    *line = document.ErrorLineNum() > 0 ? document.ErrorLineNum() : 1;
    return document.ErrorStr() != nullptr ? document.ErrorStr() : "not well-formed XML";
}

// Why a file the library's reader could not open is unreadable, from what the path names;
// "" for a readable regular file (then its XML is broken). Nothing is opened: a FIFO would hold
// the checker until a writer came.
std::string WhyNotReadable(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 ||
        (S_ISREG(status.st_mode) && ::access(path.c_str(), R_OK) != 0)) {
        return "cannot be opened";
    }
    if (S_ISDIR(status.st_mode)) {
        return "is a directory, not a tuning file";
    }
    if (!S_ISREG(status.st_mode)) {
        return "is not a regular file (a FIFO, device or socket), and the library reads only "
               "regular files";
    }
    return "";
}

}  // namespace

TuningFile::TuningFile(std::string path)
    : m_path(std::move(path)), m_reader(m_path.c_str(), Config::kMallocAllocator) {}

bool TuningFile::Load(Findings& findings) {
    const RetCode rc = m_reader.ReadConfig();
    if (rc == RC_Success) {
        return true;
    }
    int line = 1;
    std::string why;
    const std::string unreadable = WhyNotReadable(m_path);
    if (!unreadable.empty()) {
        why = unreadable;
    } else if (rc == RC_OpenFailed) {
        why = "is not well-formed XML: " + XmlErrorAt(m_path, &line);
    } else if (rc == RC_RWFailed) {
        why = "has no root element";
    } else {
        why = "is empty or cannot be read";
    }
    findings.Error(m_path, line,
                   "the file " + why + " (" + RetCodeToString(rc) + "): the stream start fails");
    return false;
}

}  // namespace TuningCheck
