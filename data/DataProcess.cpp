/*
 * Supplies the default batch preparation, which ignores its argument and reports 0.
 */
#include "data/DataProcess.h"

int32_t dataProcess::PrepareData(const SharedRecord& /*batch*/) {
    return 0;
}
