/*
 * Creates a unique directory under the system's temporary one and makes it the working directory,
 * so that relative dump paths land inside it. The working directory belongs to the whole process,
 * so two of these objects must not overlap in different threads.
 */
#include "tests/support/DumpWorkDir.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

constexpr const char* kDumpDirectory = "data/vendor/camera";

}  // namespace

DumpWorkDir::DumpWorkDir(bool withDumpDirectory) : m_previous(fs::current_path().string()) {
    std::string pattern = (fs::temp_directory_path() / "eis_dump_XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so the string holds the real path
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    m_root = pattern;
    if (withDumpDirectory) {
        fs::create_directories(fs::path(m_root) / kDumpDirectory);
    }
    fs::current_path(m_root);
}

DumpWorkDir::~DumpWorkDir() {
    // Step out first, so that the process is not left in a deleted directory.
    fs::current_path(m_previous);
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
}

std::vector<std::string> DumpWorkDir::Files() const {
    std::vector<std::string> names;
    std::error_code missing;
    // With an error code, a missing directory yields an empty range instead of an exception.
    for (const fs::directory_entry& entry :
         fs::directory_iterator(fs::path(m_root) / kDumpDirectory, missing)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> DumpWorkDir::Lines(const std::string& fileName) const {
    std::vector<std::string> lines;
    std::ifstream in(fs::path(m_root) / kDumpDirectory / fileName);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string DumpPath(const std::string& fileName) {
    return std::string("./") + kDumpDirectory + "/" + fileName;
}
