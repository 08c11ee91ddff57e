// The whole check of one pair of tuning files (and, optionally, a device description).
#pragma once

#include <cstdio>
#include <string>

#include "tools/tuning_check/Findings.h"

namespace TuningCheck {

struct CheckRequest {
    std::string algoPath;
    std::string pqPath;
    std::string devicePath;  // empty: no lookup table
};

// The findings; the lookup table (with a device description) goes to `table`.
Findings CheckTuning(const CheckRequest& request, std::FILE* table);

}  // namespace TuningCheck
