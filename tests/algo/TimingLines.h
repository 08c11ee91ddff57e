// The "[ALGOTIME]" lines written while a piece of code runs with the timing switch on.
#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/base/Switches.h"
#include "platform/AndroidLog.h"
#include "platform/TestSeams.h"

// Whole info lines (prefix included) written by `code`.
inline std::vector<std::string> TimingLinesOf(const std::function<void()>& code) {
    std::vector<std::string> lines;
    g_apiSwitch.pmuOpen.store(true);
    {
        eis::platform::testing::LogCapture log;
        code();
        for (const auto& record : log.Records()) {
            if (record.priority == eis::platform::kLogInfo) {
                lines.push_back(record.text);
            }
        }
    }
    g_apiSwitch.pmuOpen.store(false);
    return lines;
}

// Whether a line of `function` times `label`.
inline bool HasTimingLine(const std::vector<std::string>& lines, const char* function,
                          const char* label) {
    const std::string timed =
        "[ALGOTIME] " + std::string(36 - std::strlen(label), ' ') + label + " cost: ";
    for (const std::string& line : lines) {
        if (line.rfind(std::string("[") + function + ".", 0) == 0 &&
            line.find(timed) != std::string::npos) {
            return true;
        }
    }
    return false;
}
