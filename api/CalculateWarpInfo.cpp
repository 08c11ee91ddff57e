// CalculateWarpInfo: the per-frame entry point.
#include "api/CallArguments.h"
#include "api/EISTNRHandle.h"
#include "api/EntryGuard.h"
#include "api/WarpInfoParamCheck.h"
#include "common/base/Log.h"
#include "common/base/TimedBlock.h"

extern "C" EIS_NOVAR_API uint32_t CalculateWarpInfo(void* handle, const void* param,
                                                    size_t paramSize, void* result,
                                                    size_t resultSize) EIS_ENTRY_TRY {
    EIS_LOGD_FLOW("Entering...");
    if (!CallArgumentsValid(::eis::platform::kLogError, __func__, handle, param, paramSize, result,
                            resultSize,
                            EIS_CALL_RECORDS(CalculateWarpInfoParam, CalculateWarpInfoResult))) {
        return RC_InvalidArgument;
    }
    EIS_TIMED_BLOCK(timer, "CalculateWarpInfo");
    const auto* target = static_cast<const EISTNRHandle*>(handle);
    EIS_LOGD_FLOW("enter[%s], streamType[%d], algoType[%d]", __func__, target->streamType,
                  target->controlAlgoType);
    RetCode ret = CheckCalculateWarpInfoParam(static_cast<const CalculateWarpInfoParam*>(param));
    if (ret != RC_Success) {
        EIS_LOGE("CheckCalculateWarpInfoParam failed, ret[%s]", RetCodeToString(ret));
        return ret;
    }
    // Without a successful start there is no core to hand the frame to.
    if (!target->core) {
        EIS_LOGE("handle[%p] has no core: the stream was not started, ret[%s]", handle,
                 RetCodeToString(RC_NullPointer));
        return RC_NullPointer;
    }
    EIS_LOGE("per-frame stabilisation is not available in this build, ret[%s]",
             RetCodeToString(RC_NoImplementation));
    return RC_NoImplementation;
}
EIS_ENTRY_CATCH
