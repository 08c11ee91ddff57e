/*
 * Logs under the name passed in, so the line identifies the failing entry point.
 */
#include "api/EntryGuard.h"

#include "common/base/Log.h"

RetCode ReportEscapedException(const char* function) {
    EIS_LOG_FN(::eis::platform::kLogError, EIS_TAG_ALGO, function, "unexpected exception, ret[%s]",
               RetCodeToString(RC_Error));
    return RC_Error;
}
