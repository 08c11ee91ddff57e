// The last line of defence of every entry point: nothing thrown inside may cross the C interface.
#pragma once

#include "common/base/RetCode.h"

// Writes the one error line of an entry point that caught an exception; returns RC_Error.
RetCode ReportEscapedException(const char* function);

// Wraps an entry point's body: `uint32_t Entry(...) EIS_ENTRY_TRY { ... } EIS_ENTRY_CATCH`.
#define EIS_ENTRY_TRY try
#define EIS_ENTRY_CATCH                          \
    catch (...) {                                \
        return ReportEscapedException(__func__); \
    }
