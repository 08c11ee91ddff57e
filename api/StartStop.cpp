// StartAlgo and StopAlgo: configure a created handle for one stream, and end its worker.
#include "api/CallArguments.h"
#include "api/EISTNRHandle.h"
#include "api/EntryGuard.h"
#include "api/StartParamCheck.h"
#include "common/base/Log.h"
#include "common/base/TimedBlock.h"

// Moves a created handle into its started state: the call and the record are checked first, then
// the state of the stream, and only then does the stream start. A handle can pass the state tests
// only while its stream is neither started nor stopped, so a second start is refused.
extern "C" EIS_NOVAR_API uint32_t StartAlgo(void* handle, const void* param, size_t paramSize,
                                            void* result, size_t resultSize) EIS_ENTRY_TRY {
    EIS_LOGD_FLOW("Entering...");
    if (!CallArgumentsValid(::eis::platform::kLogError, __func__, handle, param, paramSize, result,
                            resultSize, EIS_CALL_RECORDS(EISTNRStartParam, EISTNRStartResult))) {
        return RC_InvalidArgument;
    }
    // Opened after the argument check, so malformed calls are not timed.
    EIS_TIMED_BLOCK(timer, "StartAlgo");
    auto* target = static_cast<EISTNRHandle*>(handle);
    EIS_LOGD_FLOW("enter[%s], streamType[%d]", __func__, target->streamType);
    const auto* startParam = static_cast<const EISTNRStartParam*>(param);
    // The record is checked before the state, so a bad record on a running handle is reported as a
    // bad record.
    RetCode ret = CheckStartAlgoParam(startParam);
    if (ret != RC_Success) {
        EIS_LOGE("CheckStartAlgoParam failed, ret[%s]", RetCodeToString(ret));
        return ret;
    }
    if (target->stream.IsStopped()) {
        // The stream's life ends with StopAlgo: the handle only waits for DestroyAlgo.
        EIS_LOGE("handle[%p] is stopped: a stopped stream does not start again, ret[%s]", handle,
                 RetCodeToString(RC_Error));
        return RC_Error;
    }
    if (target->stream.IsStarted()) {
        // Parsing again would rebuild the stores under the running core.
        EIS_LOGE("handle[%p] is already started, ret[%s]", handle, RetCodeToString(RC_Error));
        return RC_Error;
    }
    // The stream type and allocator come from the registration made by CreateAlgo, not from the
    // start record. The stream fills the caller's result directly.
    ret = target->stream.Start(target->streamType, target->registration.allocator, *startParam,
                               *static_cast<EISTNRStartResult*>(result));
    if (ret != RC_Success) {
        return ret;
    }
    // Closed by hand so that the timed span ends before the leaving line is written.
    timer.Close();
    EIS_LOGD_FLOW("Leaving...");
    return RC_Success;
}
EIS_ENTRY_CATCH

extern "C" EIS_NOVAR_API uint32_t StopAlgo(void* handle) EIS_ENTRY_TRY {
    // Refused first because streamType is read through the handle for the log line below.
    if (handle == nullptr) {
        EIS_LOGE("handle[%p]", handle);
        return RC_NullPointer;
    }
    auto* target = static_cast<EISTNRHandle*>(handle);
    EIS_LOGD_FLOW("enter[%s], streamType[%d]", __func__, target->streamType);
    // Called without asking whether the stream was started, and nothing is returned from it, so a
    // non-null handle yields RC_Success unless something throws. The handle stays allocated and
    // still needs DestroyAlgo.
    target->stream.Stop();
    EIS_LOGD_FLOW("exit[%s], streamType[%d]", __func__, target->streamType);
    return RC_Success;
}
EIS_ENTRY_CATCH
