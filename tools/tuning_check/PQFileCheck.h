// Findings about param_pq.xml: unknown and repeated elements, missing sections, entries the
// library cannot read (which fail a stream start in the nine required sections), values it
// refuses, duplicate keys and entries no lookup selects.
#pragma once

#include <map>

#include "config/PQXMLConfig.h"
#include "tools/tuning_check/TuningFile.h"

namespace TuningCheck {

struct PQCheckResult {
    // The library reads the file, so a stream can start with it.
    bool startable = false;
    // Each record in the library's trees, by the line of the element it was read from.
    std::map<const void*, int> entryLines;
};

// Fills `config` with what the library reads from the file.
PQCheckResult CheckPQFile(TuningFile& file, Config::PQXMLConfig& config, Findings& findings);

}  // namespace TuningCheck
