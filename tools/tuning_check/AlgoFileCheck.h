// Findings about param_algo.xml: unknown and repeated elements, missing sections and items with
// the defaults that apply instead, values the library refuses.
#pragma once

#include "config/AlgoXMLConfig.h"
#include "tools/tuning_check/TuningFile.h"

namespace TuningCheck {

// Fills `config` with what the library reads from the file (its defaults when it cannot load
// the file).
void CheckAlgoFile(TuningFile& file, Config::AlgoXMLConfig& config, Findings& findings);

}  // namespace TuningCheck
