// The stream's dump prefix, shared by the core with every sensor configuration record.
#pragma once

#include <memory>
#include <string>

using DumpPrefix = std::shared_ptr<const std::string>;

// The prefix text, or "" while no prefix was handed over.
inline const char* DumpPrefixText(const DumpPrefix& prefix) {
    return prefix ? prefix->c_str() : "";
}
