/*
 * Checks the two tuning files in turn and, when a device path is given, prints a lookup table
 * drawn from both. One Findings object passes through all the steps, so problems in one file do
 * not hide those in the other.
 */
#include "tools/tuning_check/TuningCheck.h"

#include "tools/tuning_check/AlgoFileCheck.h"
#include "tools/tuning_check/DeviceTable.h"
#include "tools/tuning_check/PQFileCheck.h"

namespace TuningCheck {

Findings CheckTuning(const CheckRequest& request, std::FILE* table) {
    Findings findings;
    Config::AlgoXMLConfig algo;
    TuningFile algoFile(request.algoPath);
    CheckAlgoFile(algoFile, algo, findings);

    Config::PQXMLConfig pq;
    TuningFile pqFile(request.pqPath);
    // The result refers to records by their address in `pq`, which must therefore stay alive and
    // unchanged until the table is printed.
    const PQCheckResult checked = CheckPQFile(pqFile, pq, findings);

    if (!request.devicePath.empty()) {
        if (checked.startable) {
            TuningFile device(request.devicePath);
            PrintDeviceTable(device, pq, checked, algo.controlFlag.params.algoType.value, findings,
                             table);
        } else {
            std::fprintf(table, "No lookup table: a stream does not start with %s.\n",
                         request.pqPath.c_str());
        }
    }
    return findings;
}

}  // namespace TuningCheck
