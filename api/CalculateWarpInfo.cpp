// CalculateWarpInfo: the per-frame entry point. Checks the call and the request, steps the
// stream one frame and copies the delayed frame's warp into the result.
#include "api/CallArguments.h"
#include "api/EISTNRHandle.h"
#include "api/EntryGuard.h"
#include "api/RequestValueCheck.h"
#include "api/StartedCore.h"
#include "api/WarpInfoParamCheck.h"
#include "api/WarpResultFill.h"
#include "common/base/Log.h"
#include "common/base/TimedBlock.h"

namespace {

void FillResult(const FrameOutput& output, const CalculateWarpInfoParam& request,
                int32_t streamType, CalculateWarpInfoResult& result) {
    // The general warp fields are filled first and the two OIS fields after them, so the advice of
    // this frame's output is what stays in the result. The log reads the values back from the
    // result and therefore comes last.
    FillWarpResult(output.summary, output.isDelayFilling, request, streamType, result);
    result.OisModeByEis = output.oisAdvice.oisModeByEis;
    result.evaOrbEnable = output.oisAdvice.evaOrbEnable;
    EIS_LOGD_FLOW_IN("CalculateWarpInfo", "ResultIndex %d, OisModeByEis %d, evaOrbEnable %d",
                     result.resultIndex, result.OisModeByEis, result.evaOrbEnable);
}

}  // namespace

// EIS_ENTRY_TRY stands before the opening brace and EIS_ENTRY_CATCH after the closing one, so the
// pair encloses the whole body and must be kept together. The first check that fails decides the
// return code.
extern "C" EIS_NOVAR_API uint32_t CalculateWarpInfo(void* handle, const void* param,
                                                    size_t paramSize, void* result,
                                                    size_t resultSize) EIS_ENTRY_TRY {
    EIS_LOGD_FLOW("Entering...");
    // Has to pass before the casts below, because handle, param and result arrive as untyped
    // pointers.
    if (!CallArgumentsValid(::eis::platform::kLogError, __func__, handle, param, paramSize, result,
                            resultSize,
                            EIS_CALL_RECORDS(CalculateWarpInfoParam, CalculateWarpInfoResult))) {
        return RC_InvalidArgument;
    }
    EIS_TIMED_BLOCK(timer, "CalculateWarpInfo");
    auto* target = static_cast<EISTNRHandle*>(handle);
    EIS_LOGD_FLOW("enter[%s], streamType[%d], algoType[%d]", __func__, target->streamType,
                  target->stream.controlAlgoType);
    const auto* request = static_cast<const CalculateWarpInfoParam*>(param);
    RetCode ret = CheckCalculateWarpInfoParam(request);
    if (ret != RC_Success) {
        EIS_LOGE("CheckCalculateWarpInfoParam failed, ret[%s]", RetCodeToString(ret));
        return ret;
    }
    ret = RequireStartedCore(*target, __func__);
    if (ret != RC_Success) {
        return ret;
    }
    // Comes after the core check, so a call on a core that is not started gets that error even
    // when its crop sizes are wrong too.
    ret = CheckCropSizes(*request);
    if (ret != RC_Success) {
        EIS_LOGE("CheckCalculateWarpInfoParam failed, ret[%s]", RetCodeToString(ret));
        return ret;
    }
    FrameOutput output;
    // All checks lie before this call, so a rejected request does not step the stream.
    ret = target->stream.RunFrame(*request, output);
    if (ret != RC_Success) {
        return ret;
    }
    // Reached only when RunFrame succeeded; on a failed frame FillResult is not called.
    FillResult(output, *request, target->streamType,
               *static_cast<CalculateWarpInfoResult*>(result));
    EIS_LOGD_FLOW("Leaving...");
    timer.Close();
    return RC_Success;
}
EIS_ENTRY_CATCH
