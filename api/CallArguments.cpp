/*
 * Admits a call only when its two declared record sizes equal the sizes passed in `expected`, so
 * an entry point can cast its untyped pointers afterwards.
 */
#include "api/CallArguments.h"

#include "common/base/Log.h"

bool CallArgumentsValid(int priority, const char* function, const void* handle, const void* param,
                        size_t paramSize, const void* result, size_t resultSize,
                        const CallRecords& expected) {
    // Equality is required, not a minimum: a caller using a larger record layout is refused just
    // like one with a smaller record.
    if (handle != nullptr && param != nullptr && result != nullptr &&
        paramSize == expected.paramSize && resultSize == expected.resultSize) {
        return true;
    }
    // All values go into one line because any of the five conditions may have failed.
    EIS_LOG_FN(priority, EIS_TAG_ALGO, function,
               "handle[%p] param[%p] paramSize[%lu] sizeof(%s)[%lu] result[%p] resultSize[%lu] "
               "sizeof(%s)[%lu]",
               handle, param, static_cast<unsigned long>(paramSize), expected.paramName,
               static_cast<unsigned long>(expected.paramSize), result,
               static_cast<unsigned long>(resultSize), expected.resultName,
               static_cast<unsigned long>(expected.resultSize));
    return false;
}
