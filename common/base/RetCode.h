// The library's 32-bit status codes (RC_Success, RC_NG, ... of the public header) and their names.
// Zero is success and has no printable name.
#pragma once

#include <cstdint>

// The codes themselves are the public header's RC_ constants, so a caller names the same values.
#include "eis_novar.h"

using RetCode = uint32_t;

// The code's name ("RC_NG", ...), or "unknow error code" for any value outside the table.
const char* RetCodeToString(RetCode code);
