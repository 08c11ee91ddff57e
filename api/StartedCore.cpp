/*
 * Turns a missing core into RC_NullPointer, logged under the caller's name; taking a reference, it
 * needs a handle already known to be non-null.
 */
#include "api/StartedCore.h"

#include "common/base/Log.h"

RetCode RequireStartedCore(const EISTNRHandle& handle, const char* function) {
    if (!handle.stream.HasCore()) {
        EIS_LOGE_IN(function, "handle[%p] has no core: the stream was not started, ret[%s]",
                    static_cast<const void*>(&handle), RetCodeToString(RC_NullPointer));
        return RC_NullPointer;
    }
    return RC_Success;
}
