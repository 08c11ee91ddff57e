// The library's 32-bit status codes. Zero is success and has no printable name.
#pragma once

#include <cstdint>

using RetCode = uint32_t;

constexpr RetCode RC_Success = 0x00000000;
constexpr RetCode RC_NG = 0x00000001;
constexpr RetCode RC_Error = 0x80000000;
constexpr RetCode RC_NoImplementation = 0x80000001;
constexpr RetCode RC_NullPointer = 0x80000002;
constexpr RetCode RC_OutOfMemory = 0x80000003;
constexpr RetCode RC_NoEntity = 0x80000004;
constexpr RetCode RC_NoInterface = 0x80000005;
constexpr RetCode RC_Busy = 0x80000006;
constexpr RetCode RC_InvalidArgument = 0x80000007;
constexpr RetCode RC_IndexOutOfRange = 0x80000008;
constexpr RetCode RC_OutOfTime = 0x80000009;
constexpr RetCode RC_Retry = 0x8000000A;
// There is no code 0x8000000B.
constexpr RetCode RC_OpenFailed = 0x8000000C;
constexpr RetCode RC_RWFailed = 0x8000000D;
constexpr RetCode RC_InitFailed = 0x8000000E;

// The code's name ("RC_NG", ...), or "unknow error code" for any value outside the table.
const char* RetCodeToString(RetCode code);
