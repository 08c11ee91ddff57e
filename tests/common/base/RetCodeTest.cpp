/*
 * These tests pin the text for each listed return code and the shared fallback text for other
 * values.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/base/RetCode.h"

namespace {

TEST(RetCodeToString, NamesEveryCodeOfTheTable) {
    const std::pair<RetCode, const char*> table[] = {
        {RC_NG, "RC_NG"},
        {RC_Error, "RC_Error"},
        {RC_NoImplementation, "RC_NoImplementation"},
        {RC_NullPointer, "RC_NullPointer"},
        {RC_OutOfMemory, "RC_OutOfMemory"},
        {RC_NoEntity, "RC_NoEntity"},
        {RC_NoInterface, "RC_NoInterface"},
        {RC_Busy, "RC_Busy"},
        {RC_InvalidArgument, "RC_InvalidArgument"},
        {RC_IndexOutOfRange, "RC_IndexOutOfRange"},
        {RC_OutOfTime, "RC_OutOfTime"},
        {RC_Retry, "RC_Retry"},
        {RC_OpenFailed, "RC_OpenFailed"},
        {RC_RWFailed, "RC_RWFailed"},
        {RC_InitFailed, "RC_InitFailed"},
    };
    for (const auto& [code, name] : table) {
        // Wrapping the result in std::string compares the characters, not the two pointers.
        EXPECT_EQ(std::string(RetCodeToString(code)), name) << std::hex << code;
    }
    // Two codes are also fixed by number, since the name table alone would still pass if the
    // values shifted.
    EXPECT_EQ(RC_InvalidArgument, 0x80000007u);
    EXPECT_EQ(RC_OpenFailed, 0x8000000Cu);
}

TEST(RetCodeToString, AnythingElseIsUnknown) {
    // 0x8000000B has no name although its neighbour 0x8000000C is RC_OpenFailed, so a lookup by
    // range would fail here.
    for (RetCode code :
         {RetCode{0x8000000B}, RetCode{0}, RetCode{2}, RetCode{0x8000000F}, RetCode{0xFFFFFFFF}}) {
        EXPECT_STREQ(RetCodeToString(code), "unknow error code") << std::hex << code;
    }
}

}  // namespace
