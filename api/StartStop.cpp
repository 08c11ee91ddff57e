// StartAlgo and StopAlgo. Their argument checks are complete; starting a stream (tuning files,
// sensor tables, worker, core) and stopping it are not available yet.
#include "api/CallArguments.h"
#include "api/EISTNRHandle.h"
#include "api/EntryGuard.h"
#include "api/StartParamCheck.h"
#include "common/base/Log.h"
#include "common/base/TimedBlock.h"

extern "C" EIS_NOVAR_API uint32_t StartAlgo(void* handle, const void* param, size_t paramSize,
                                            void* result, size_t resultSize) EIS_ENTRY_TRY {
    EIS_LOGD_FLOW("Entering...");
    if (!CallArgumentsValid(::eis::platform::kLogError, __func__, handle, param, paramSize, result,
                            resultSize, EIS_CALL_RECORDS(EISTNRStartParam, EISTNRStartResult))) {
        return RC_InvalidArgument;
    }
    EIS_TIMED_BLOCK(timer, "StartAlgo");
    const auto* target = static_cast<const EISTNRHandle*>(handle);
    EIS_LOGD_FLOW("enter[%s], streamType[%d]", __func__, target->streamType);
    RetCode ret = CheckStartAlgoParam(static_cast<const EISTNRStartParam*>(param));
    if (ret != RC_Success) {
        EIS_LOGE("CheckStartAlgoParam failed, ret[%s]", RetCodeToString(ret));
        return ret;
    }
    EIS_LOGE("starting a stream is not available in this build, ret[%s]",
             RetCodeToString(RC_NoImplementation));
    return RC_NoImplementation;
}
EIS_ENTRY_CATCH

extern "C" EIS_NOVAR_API uint32_t StopAlgo(void* handle) EIS_ENTRY_TRY {
    if (handle == nullptr) {
        EIS_LOGE("handle[%p]", handle);
        return RC_NullPointer;
    }
    const auto* target = static_cast<const EISTNRHandle*>(handle);
    EIS_LOGD_FLOW("enter[%s], streamType[%d]", __func__, target->streamType);
    EIS_LOGE("stopping a stream is not available in this build, ret[%s]",
             RetCodeToString(RC_NoImplementation));
    return RC_NoImplementation;
}
EIS_ENTRY_CATCH
