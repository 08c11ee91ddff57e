// libFuzzer target: the input is written to a file, read as param_algo.xml and as param_pq.xml,
// and every tree is then queried once. Nothing may crash, leak or touch memory it does not own.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "config/AlgoXMLConfig.h"
#include "config/ConfigParse.h"
#include "config/MallocAllocator.h"
#include "config/ParamSelection.h"
#include "fuzz/InputFile.h"

namespace {

// The path is made on the first call and reused, so each input overwrites the one before it in the
// same file.
const std::string& InputPath() {
    return InputFilePath("/tmp/eis_config_fuzz_XXXXXX");
}

// One key fills nearly every selector argument, while the 3 and the 5 stay fixed: a key of -1 asks
// for the 5D smoothing with (-1, -1, -1), never with a mix such as (0, -1, 1). The filled structs
// are dropped, since a failure shows only as a crash or a sanitizer report.
void SelectEverything(Config::PQXMLConfig& pq, int32_t key) {
    Config::CaliConversionInfo info{1920.0f, 1080.0f, 20.0f, 2400.0f, 1352.0f, 2};
    Config::AFParams af;
    Config::ExpoParams expo;
    Config::OISSensorParams ois;
    Config::EISParams eis;
    Config::ScalingModeParams scaling;
    Config::RecedePadFreeParams padFree;
    Config::PathSmooth5DParams smooth5D;
    Config::PathSmooth3DParams smooth3D;
    Config::OISServeOnParams serveOn;
    Config::DisFitParams disFit;
    Config::DistortParams distort;
    Config::RecedeStabilizationParams recede;
    Config::UpdateAFParams(pq, key, af);
    Config::UpdateExpoParams(pq, key, expo);
    Config::UpdateOISSensorParams(pq, key, key, key, key, key, 3, info, ois);
    Config::UpdateEISParams(pq, key, key, key, 5, key, key, info, eis);
    Config::UpdateScalingModeParams(pq, key, key, key, scaling);
    Config::UpdateRecedePadFreeParams(pq, key, key, key, padFree);
    Config::UpdatePathSmooth5DParams(pq, key, key, key, smooth5D);
    Config::UpdatePathSmooth3DParams(pq, key, key, key, smooth3D);
    Config::UpdateOISServeOnParams(pq, key, serveOn);
    Config::UpdateDisFitParams(pq, key, disFit);
    Config::UpdateDistortParams(pq, key, key, distort);
    Config::UpdateRecedeStabilizationParams(pq, key, recede);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // After a failed write the file may hold only part of the input, so the run ends before
    // anything is parsed.
    if (!WriteInputFile(InputPath(), data, size)) {
        return 0;
    }
    // Both trees are local, so nothing parsed from one input carries over to the next.
    Config::AlgoXMLConfig algo;
    Config::ConfigParse(InputPath().c_str(), Config::kMallocAllocator).Parse(algo);

    Config::PQXMLConfig pq;
    // The result of Parse is not looked at, so the queries below also run on whatever a rejected
    // file left in the tree.
    Config::ConfigParse(InputPath().c_str(), Config::kMallocAllocator).Parse(pq);
    for (int32_t key : {0, -1, 1}) {
        SelectEverything(pq, key);
    }
    return 0;
}
