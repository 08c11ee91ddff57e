// What the checker found, one line per finding in the form editors jump to:
// "file:line: level: text". Errors make the exit code 2, warnings alone 1, nothing 0.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace TuningCheck {

enum class Level { Warning, Error };

struct Finding {
    std::string file;
    int line;
    Level level;
    std::string text;
};

class Findings {
  public:
    void Warn(const std::string& file, int line, const std::string& text);
    void Error(const std::string& file, int line, const std::string& text);

    const std::vector<Finding>& All() const { return m_findings; }
    // 0 clean, 1 warnings only, 2 at least one error.
    int ExitCode() const;
    // Every finding, by file in the order the files were checked, then by line.
    std::vector<Finding> Sorted() const;
    void Print(std::FILE* out) const;

  private:
    std::vector<Finding> m_findings;
};

}  // namespace TuningCheck
