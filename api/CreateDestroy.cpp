// CreateAlgo and DestroyAlgo: the beginning and the end of a handle's life.
#include <cstring>
#include <new>

#include "api/CallArguments.h"
#include "api/CreateParamCheck.h"
#include "api/EntryGuard.h"
#include "api/HandleAllocation.h"
#include "common/base/Banner.h"
#include "common/base/Log.h"
#include "eis_novar.h"

namespace {

// Copies what the handle needs out of the create record, so the record itself is not kept.
// param.allocator is dereferenced and the struct behind it copied, so it must not be null by the
// time this runs.
void RegisterCaller(EISTNRHandle& target, const EISTNRCreateParam& param) {
    target.streamType = param.streamType;
    CallerRegistration& registration = target.registration;
    registration.allocator = *param.allocator;
    registration.callerHandle = param.callerHandle;
    const auto* record = reinterpret_cast<const uint8_t*>(&param);
    // The slots are taken as raw bytes by offset: 28 + 104 = 132, so bytes 28 to 131. The offsets
    // must move together with the record's layout.
    std::memcpy(registration.callbackSlots, record + kCallbackSlotsOffset, kCallbackSlotsSize);
    registration.dynamicCropCallBackFunc = param.dynamicCropCallBackFunc;
}

}  // namespace

extern "C" EIS_NOVAR_API uint32_t CreateAlgo(void** handle, const void* param, size_t paramSize,
                                             void* result, size_t resultSize) EIS_ENTRY_TRY {
    // Even a rejected call announces the build and refreshes the switches.
    WriteStartupBanner();
    ReadApiSwitches();
    // Must come before the cast below: the record may be read as EISTNRCreateParam only once its
    // pointer and size have been checked.
    if (!CallArgumentsValid(::eis::platform::kLogError, __func__, static_cast<const void*>(handle),
                            param, paramSize, result, resultSize,
                            EIS_CALL_RECORDS(EISTNRCreateParam, EISTNRCreateResult))) {
        return RC_InvalidArgument;
    }
    const auto* createParam = static_cast<const EISTNRCreateParam*>(param);
    EIS_LOGD_FLOW("enter[%s], streamType[%d]", __func__, createParam->streamType);
    RetCode ret = CheckCreateAlgoParam(createParam);
    // This refusal leaves *handle as the caller had it; only a failed allocation sets it to null.
    if (ret != RC_Success) {
        EIS_LOGE("CheckCreateAlgoParam failed, ret[%s]", RetCodeToString(ret));
        return ret;
    }
    EISTNRHandle* created = NewHandle();
    if (created == nullptr) {
        EIS_LOGE("EISTNRHandle new failed!");
        *handle = nullptr;
        return RC_NullPointer;
    }
    // The registration is filled before the handle is handed out, so the caller does not receive a
    // half-filled one.
    RegisterCaller(*created, *createParam);
    *handle = created;
    EIS_LOGD_FLOW("exit[%s] , streamType[%d]", __func__, created->streamType);
    return RC_Success;
}
EIS_ENTRY_CATCH

extern "C" EIS_NOVAR_API uint32_t DestroyAlgo(void* handle) EIS_ENTRY_TRY {
    // Deleting null would be harmless, but streamType is read for the log line before the delete.
    if (handle == nullptr) {
        EIS_LOGE("handle[%p]", handle);
        return RC_NullPointer;
    }
    // The pointer must come from CreateAlgo and must not have been destroyed already, since the
    // cast cannot tell.
    auto* target = static_cast<EISTNRHandle*>(handle);
    EIS_LOGD_FLOW("enter[%s], streamType[%d]", __func__, target->streamType);
    // Releasing the handle releases its share of the core and everything the core holds.
    delete target;
    // Unlike the exit line of CreateAlgo, this one leaves out streamType, because the object it
    // would be read from is gone.
    EIS_LOGD_FLOW("exit[%s]", __func__);
    return RC_Success;
}
EIS_ENTRY_CATCH
