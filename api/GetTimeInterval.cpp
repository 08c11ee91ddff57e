// GetTimeInterval: which gyro and OIS sample windows a frame needs.
#include "api/CallArguments.h"
#include "api/EISTNRHandle.h"
#include "api/EntryGuard.h"
#include "api/FrameRecords.h"
#include "api/StartedCore.h"
#include "common/base/Log.h"
#include "config/CaliConversion.h"
#include "config/ParamSelection.h"
#include "core/EisHandle.h"
#include "eis_novar.h"

namespace {

// Every selection key of the window lookup is the wildcard.
constexpr int32_t kAnyKey = -1;

// The call's inputs on one debug line. sensorIndex appears only here; it takes no part in the
// tuning lookups or the window computation below.
void PrintTimeIntervalParam(const GetTimeIntervalParam& p) {
    EIS_LOG_FN(::eis::platform::kLogDebug, EIS_TAG_ALGO, "CheckGetTimeIntervalParam",
               "GetTimeIntervalParam: sensorIndex[%d] sofFrame[%lld] frameTime[%d] "
               "exposureTime[%d] rollingShutterTime[%d]",
               p.sensorIndex, static_cast<long long>(p.sofFrame), p.frameTime, p.exposureTime,
               p.rollingShutterTime);
}

// The gyro offset, the OIS offset and the exposure direction the windows are placed with.
RetCode SelectWindowOffsets(EISTNRHandle& handle, const GetTimeIntervalParam& p,
                            TimeIntervalInput& input) {
    // Only the readout and the default size are filled in; the other fields stay zero. Both
    // lookups below receive this one record, the EIS lookup first.
    Config::CaliConversionInfo info{};
    info.rollingShutterTime = static_cast<float>(p.rollingShutterTime);
    info.defaultWidth = handle.defaultResolution.width;
    info.defaultHeight = handle.defaultResolution.height;
    Config::EISParams eis;
    // With the wildcard for all six keys, the selection does not depend on the request's sensor or
    // frame time; the request contributes only its readout through info.
    RetCode ret = Config::UpdateEISParams(*handle.pqConfig, kAnyKey, kAnyKey, kAnyKey, kAnyKey,
                                          kAnyKey, kAnyKey, info, eis);
    // Whatever code this lookup fails with, the caller gets RC_Error, and the original code
    // appears only in the log. The two lookups below pass their own code on.
    if (ret != RC_Success) {
        EIS_LOGE_IN("GetTimeInterval", "UpdateEISParams failed, ret[%s]", RetCodeToString(ret));
        return RC_Error;
    }
    Config::OISSensorParams ois;
    ret = Config::UpdateOISSensorParams(*handle.pqConfig, kAnyKey, kAnyKey, kAnyKey, kAnyKey,
                                        kAnyKey, kAnyKey, info, ois);
    if (ret != RC_Success) {
        EIS_LOGE_IN("GetTimeInterval", "UpdateOISSensorParams failed, ret[%s]",
                    RetCodeToString(ret));
        return ret;
    }
    Config::ControlFlagParams controlFlag;
    ret = Config::UpdateControlFlag(*handle.algoConfig, controlFlag);
    if (ret != RC_Success) {
        EIS_LOGE_IN("GetTimeInterval", "UpdateControlFlag failed, ret[%s]", RetCodeToString(ret));
        return ret;
    }
    // input is filled only after all three lookups have succeeded, so on a failure it stays as the
    // caller initialised it. The readout is taken from the request's own value, not from the float
    // copy in info.
    input.sofFrame = p.sofFrame;
    input.rollingShutterTime = p.rollingShutterTime;
    input.exposureTime = p.exposureTime;
    // Tuning values: a huge or non-finite one must not be converted out of range.
    input.gyroOffset = TruncateToInt32(eis.gyroOffsetLower.value);
    input.oisOffset = TruncateToInt32(ois.offsetTime.value);
    input.expoDirect = controlFlag.expoDirect.value;
    return RC_Success;
}

}  // namespace

// Checks the arguments, requires a started core, gathers the tuning offsets and then lets the core
// place the windows. The order matters, because each step uses what the one before has
// established. An early return leaves the result record unwritten, so a caller may read the
// windows only after RC_Success.
extern "C" EIS_NOVAR_API uint32_t GetTimeInterval(void* handle, const void* param, size_t paramSize,
                                                  void* result, size_t resultSize) EIS_ENTRY_TRY {
    EIS_LOGD_FLOW("Entering...");
    // Unlike the other entry points, this refusal is reported at info priority.
    if (!CallArgumentsValid(::eis::platform::kLogInfo, __func__, handle, param, paramSize, result,
                            resultSize,
                            EIS_CALL_RECORDS(GetTimeIntervalParam, GetTimeIntervalResult))) {
        return RC_InvalidArgument;
    }
    // This cast and the ones to the handle and the result rely on the argument check above having
    // accepted the pointers and record sizes.
    const auto& request = *static_cast<const GetTimeIntervalParam*>(param);
    if (WorkflowOpen()) {
        PrintTimeIntervalParam(request);
    }
    auto* target = static_cast<EISTNRHandle*>(handle);
    // Has to precede the offset selection and the core call, which dereference the handle's
    // configurations and its core without testing them.
    RetCode ret = RequireStartedCore(*target, __func__);
    if (ret != RC_Success) {
        return ret;
    }
    TimeIntervalInput input{};
    ret = SelectWindowOffsets(*target, request, input);
    if (ret != RC_Success) {
        return ret;
    }
    // The core writes into local windows first, so a failure inside it cannot leave a half-written
    // result with the caller.
    SampleWindow windows[kSampleWindowCount];
    ret = target->core->GetTimeInterval(request.frameTime, input, windows);
    if (ret != RC_Success) {
        EIS_LOGE("getTimeInterval failed, ret[%s]", RetCodeToString(ret));
        return ret;
    }
    // Windows are copied index by index, and the position carries the meaning: 0 is the gyro
    // window and 1 the OIS window, as the log line below prints them. Reordering them in the core
    // would swap them for the caller.
    auto& out = *static_cast<GetTimeIntervalResult*>(result);
    for (int k = 0; k < kSampleWindowCount; ++k) {
        out.windows[k].window.start = windows[k].start;
        out.windows[k].window.end = windows[k].end;
    }
    EIS_LOGD_IF(g_switch.log.dataCheck, "Gyro window [%llu, %llu], Ois window [%llu, %llu]",
                static_cast<unsigned long long>(windows[0].start),
                static_cast<unsigned long long>(windows[0].end),
                static_cast<unsigned long long>(windows[1].start),
                static_cast<unsigned long long>(windows[1].end));
    EIS_LOGD_FLOW("Leaving...");
    return RC_Success;
}
EIS_ENTRY_CATCH
