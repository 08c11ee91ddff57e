/*
 * Checks the create record from the outside in: the record pointer, then the pointers it must
 * carry, then the declared allocator size. Missing pointers give RC_NullPointer and a wrong size
 * gives RC_InvalidArgument.
 */
#include "api/CreateParamCheck.h"

#include "common/base/Log.h"

RetCode CheckCreateAlgoParam(const EISTNRCreateParam* param) {
    if (param == nullptr) {
        EIS_LOGE("param[%p]", static_cast<const void*>(param));
        return RC_NullPointer;
    }
    if (param->allocator == nullptr || param->callerHandle == nullptr ||
        param->dynamicCropCallBackFunc == nullptr) {
        EIS_LOGE("allocator[%p] callerHandle[%p] dynamicCropCallBackFunc[%p]",
                 static_cast<void*>(param->allocator), param->callerHandle,
                 param->dynamicCropCallBackFunc);
        return RC_NullPointer;
    }
    // The size must match exactly because registration later copies the whole allocator struct by
    // value.
    if (param->allocatorSize != sizeof(qta_algo_mem_allocator_t)) {
        EIS_LOGE("allocatorSize[%lu] sizeof(qta_algo_mem_allocator_t)[%lu]",
                 static_cast<unsigned long>(param->allocatorSize),
                 static_cast<unsigned long>(sizeof(qta_algo_mem_allocator_t)));
        return RC_InvalidArgument;
    }
    EIS_LOGD_FLOW("streamType[%d] allocator[%p] callerHandle[%p] dynamicCropCallBackFunc[%p]",
                  param->streamType, static_cast<void*>(param->allocator), param->callerHandle,
                  param->dynamicCropCallBackFunc);
    // These callbacks are logged but not required: a record with null values here is still
    // accepted.
    EIS_LOGD_FLOW("OpenGLCallBackFuncs: createGrpHandle[%p] setHandleSize[%p] freeGrpHandle[%p]",
                  param->createGrpHandle, param->setHandleSize, param->freeGrpHandle);
    return RC_Success;
}
