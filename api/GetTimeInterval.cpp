// GetTimeInterval: which gyro and OIS sample windows a frame needs.
#include "api/CallArguments.h"
#include "api/EISTNRHandle.h"
#include "api/EntryGuard.h"
#include "api/StartedCore.h"
#include "common/base/Log.h"
#include "eis_novar.h"

namespace {

// Only prints the request and refuses nothing, although its lines carry the name of a check.
void PrintTimeIntervalParam(const GetTimeIntervalParam& p) {
    EIS_LOG_FN(::eis::platform::kLogDebug, EIS_TAG_ALGO, "CheckGetTimeIntervalParam",
               "GetTimeIntervalParam: sensorIndex[%d] sofFrame[%lld] frameTime[%d] "
               "exposureTime[%d] rollingShutterTime[%d]",
               p.sensorIndex, static_cast<long long>(p.sofFrame), p.frameTime, p.exposureTime,
               p.rollingShutterTime);
}

}  // namespace

// Validates the call, makes sure the stream has a core, lets the stream compute the windows and
// copies them into the result. The result is written only when every step before has succeeded, so
// a caller must look at the return code before using it.
extern "C" EIS_NOVAR_API uint32_t GetTimeInterval(void* handle, const void* param, size_t paramSize,
                                                  void* result, size_t resultSize) EIS_ENTRY_TRY {
    EIS_LOGD_FLOW("Entering...");
    // Unlike the other entry points, this refusal is reported at info priority.
    if (!CallArgumentsValid(::eis::platform::kLogInfo, __func__, handle, param, paramSize, result,
                            resultSize,
                            EIS_CALL_RECORDS(GetTimeIntervalParam, GetTimeIntervalResult))) {
        return RC_InvalidArgument;
    }
    const auto& request = *static_cast<const GetTimeIntervalParam*>(param);
    if (WorkflowOpen()) {
        PrintTimeIntervalParam(request);
    }
    auto* target = static_cast<EISTNRHandle*>(handle);
    // Has to follow the argument check, which rules out a null handle, and precede TimeInterval,
    // which is asked of a stream that has a core.
    RetCode ret = RequireStartedCore(*target, __func__);
    if (ret != RC_Success) {
        return ret;
    }
    // The windows are computed into a local array, so a failure of TimeInterval leaves the
    // caller's record untouched.
    SampleWindow windows[kSampleWindowCount];
    ret = target->stream.TimeInterval(request, windows);
    if (ret != RC_Success) {
        return ret;
    }
    auto& out = *static_cast<GetTimeIntervalResult*>(result);
    // Copied field by field because the result record wraps its start and end in its own window
    // member.
    for (int k = 0; k < kSampleWindowCount; ++k) {
        out.windows[k].window.start = windows[k].start;
        out.windows[k].window.end = windows[k].end;
    }
    // The position in the array gives a window its meaning: 0 is gyro, 1 is OIS. Reordering them
    // would change the result record as well as this line.
    EIS_LOGD_IF(g_switch.log.dataCheck, "Gyro window [%llu, %llu], Ois window [%llu, %llu]",
                static_cast<unsigned long long>(windows[0].start),
                static_cast<unsigned long long>(windows[0].end),
                static_cast<unsigned long long>(windows[1].start),
                static_cast<unsigned long long>(windows[1].end));
    EIS_LOGD_FLOW("Leaving...");
    return RC_Success;
}
EIS_ENTRY_CATCH
