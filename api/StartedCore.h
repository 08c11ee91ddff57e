// The refusal of per-stream calls on a handle without a core (never started, or its start
// failed).
#pragma once

#include "api/EISTNRHandle.h"
#include "common/base/RetCode.h"

// RC_Success when the handle has a core; otherwise RC_NullPointer and one error line in the name
// of `function`.
RetCode RequireStartedCore(const EISTNRHandle& handle, const char* function);
