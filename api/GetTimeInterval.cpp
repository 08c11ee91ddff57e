// GetTimeInterval. Its argument check is complete; the sample windows need a started stream and
// are not available yet.
#include "api/CallArguments.h"
#include "api/EntryGuard.h"
#include "common/base/Log.h"
#include "eis_novar.h"

namespace {

void PrintTimeIntervalParam(const GetTimeIntervalParam& p) {
    EIS_LOG_FN(::eis::platform::kLogDebug, EIS_TAG_ALGO, "CheckGetTimeIntervalParam",
               "GetTimeIntervalParam: sensorIndex[%d] sofFrame[%lld] frameTime[%d] "
               "exposureTime[%d] rollingShutterTime[%d]",
               p.sensorIndex, static_cast<long long>(p.sofFrame), p.frameTime, p.exposureTime,
               p.rollingShutterTime);
}

}  // namespace

extern "C" EIS_NOVAR_API uint32_t GetTimeInterval(void* handle, const void* param, size_t paramSize,
                                                  void* result, size_t resultSize) EIS_ENTRY_TRY {
    EIS_LOGD_FLOW("Entering...");
    // Unlike the other entry points, this refusal is reported at info priority.
    if (!CallArgumentsValid(::eis::platform::kLogInfo, __func__, handle, param, paramSize, result,
                            resultSize,
                            EIS_CALL_RECORDS(GetTimeIntervalParam, GetTimeIntervalResult))) {
        return RC_InvalidArgument;
    }
    if (WorkflowOpen()) {
        PrintTimeIntervalParam(*static_cast<const GetTimeIntervalParam*>(param));
    }
    EIS_LOGE("time windows are not available in this build, ret[%s]",
             RetCodeToString(RC_NoImplementation));
    return RC_NoImplementation;
}
EIS_ENTRY_CATCH
