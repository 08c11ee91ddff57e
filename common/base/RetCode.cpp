/*
 * Finds a status code's printable name by scanning a constant table from the top, with one fixed
 * text for a code that has no row.
 */
#include "common/base/RetCode.h"

namespace {

struct CodeName {
    RetCode code;
    const char* name;
};

constexpr CodeName kCodeNames[] = {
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

}  // namespace

// The result points to a string literal, so it stays valid for the whole run and must not be
// freed.
const char* RetCodeToString(RetCode code) {
    for (const CodeName& entry : kCodeNames) {
        if (entry.code == code) {
            return entry.name;
        }
    }
    return "unknow error code";
}
