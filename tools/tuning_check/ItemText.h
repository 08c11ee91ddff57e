// How the library reads the text of one tuning value, told in words for a finding.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/EISXMLItem.h"

namespace TuningCheck {

// Exact: the whole text is the value. Prefix: the library reads a number from the start of the
// text and ignores the rest ("3.7" as an integer is 3). Refused: the library keeps the default.
struct TextReading {
    enum class Kind { Exact, Prefix, Refused };
    Kind kind;
    std::string value;   // the value read (Exact, Prefix)
    std::string reason;  // why it was refused (Refused)
};

TextReading ReadIntText(const char* text);
TextReading ReadFloatText(const char* text);

// A value as the findings print it: 5, 0.75, "calibration".
std::string ValueText(int32_t value);
std::string ValueText(float value);
std::string ValueText(const std::string& value);

template <typename T>
std::string NameAndValue(const Config::EISXMLItem<T>& item) {
    return std::string(item.name) + " " + ValueText(item.value);
}

// " (did you mean 'algoType'?)" when a known name is a likely intended spelling, else "".
std::string DidYouMean(const std::string& name, const std::vector<std::string>& known);

}  // namespace TuningCheck
