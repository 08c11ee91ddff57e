// A fresh temporary working directory for the debug CSV dumps, entered for the lifetime of the
// object: with the dump directory ./data/vendor/camera/ (the library never creates it) or
// without it. The previous working directory is restored and the tree removed afterwards.
#pragma once

#include <string>
#include <vector>

class DumpWorkDir {
  public:
    explicit DumpWorkDir(bool withDumpDirectory = true);
    ~DumpWorkDir();
    DumpWorkDir(const DumpWorkDir&) = delete;
    DumpWorkDir& operator=(const DumpWorkDir&) = delete;

    // Names of the files in the dump directory, sorted (none when it does not exist).
    std::vector<std::string> Files() const;
    // Lines of one dump file (without their line ends); empty when it does not exist.
    std::vector<std::string> Lines(const std::string& fileName) const;

  private:
    std::string m_previous;
    std::string m_root;
};

// "./data/vendor/camera/" + fileName: the path a dump routine names in its error line.
std::string DumpPath(const std::string& fileName);
