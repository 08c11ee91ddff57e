// ProcessImage: the library does no image work; it only acknowledges the call.
#include <cstring>

#include "api/EntryGuard.h"
#include "common/base/Log.h"
#include "eis_novar.h"

namespace {
constexpr size_t kAcknowledgeOffset = 4;
constexpr int32_t kAcknowledged = 1;
}  // namespace

// Handle, record and sizes are not read; only the acknowledgement is written into the result.
extern "C" EIS_NOVAR_API uint32_t ProcessImage(void* /*handle*/, const void* /*param*/,
                                               size_t /*paramSize*/, void* result,
                                               size_t /*resultSize*/) EIS_ENTRY_TRY {
    // A null result would be written through; refuse it instead.
    if (result == nullptr) {
        EIS_LOGE("result[%p]", result);
        return RC_NullPointer;
    }
    std::memcpy(static_cast<uint8_t*>(result) + kAcknowledgeOffset, &kAcknowledged,
                sizeof(kAcknowledged));
    return RC_Success;
}
EIS_ENTRY_CATCH
