/*
 * Findings are appended to one vector in the order they are reported. The exit code and the sorted
 * listing are worked out from it on each call, so nothing has to be kept in step with it. Printing
 * goes through a sorted copy and leaves the stored order alone.
 */
#include "tools/tuning_check/Findings.h"

#include <algorithm>

namespace TuningCheck {

void Findings::Warn(const std::string& file, int line, const std::string& text) {
    m_findings.push_back({file, line, Level::Warning, text});
}

void Findings::Error(const std::string& file, int line, const std::string& text) {
    m_findings.push_back({file, line, Level::Error, text});
}

int Findings::ExitCode() const {
    int code = 0;
    for (const Finding& finding : m_findings) {
        // Taking the maximum keeps an error's 2 when a warning follows it.
        code = std::max(code, finding.level == Level::Error ? 2 : 1);
    }
    return code;
}

std::vector<Finding> Findings::Sorted() const {
    // A file's rank is the position of its first finding, whatever its name.
    std::vector<std::string> fileOrder;
    for (const Finding& finding : m_findings) {
        if (std::find(fileOrder.begin(), fileOrder.end(), finding.file) == fileOrder.end()) {
            fileOrder.push_back(finding.file);
        }
    }
    auto rank = [&fileOrder](const Finding& finding) {
        return std::find(fileOrder.begin(), fileOrder.end(), finding.file) - fileOrder.begin();
    };
    std::vector<Finding> sorted = m_findings;
    // Stability keeps findings on the same line of a file in the order they were reported.
    std::stable_sort(sorted.begin(), sorted.end(), [&](const Finding& a, const Finding& b) {
        return rank(a) != rank(b) ? rank(a) < rank(b) : a.line < b.line;
    });
    return sorted;
}

void Findings::Print(std::FILE* out) const {
    for (const Finding& finding : Sorted()) {
        std::fprintf(out, "%s:%d: %s: %s\n", finding.file.c_str(), finding.line,
                     finding.level == Level::Error ? "error" : "warning", finding.text.c_str());
    }
}

}  // namespace TuningCheck
