// The first check of every entry point of the (handle, param, paramSize, result, resultSize)
// form: nothing null and both records of exactly their interface size.
#pragma once

#include <cstddef>

// The names and sizes a call must carry, e.g. EIS_CALL_RECORDS(EISTNRStartParam,
// EISTNRStartResult).
struct CallRecords {
    const char* paramName;
    size_t paramSize;
    const char* resultName;
    size_t resultSize;
};
#define EIS_CALL_RECORDS(Param, Result)                \
    CallRecords {                                      \
#Param, sizeof(Param), #Result, sizeof(Result) \
    }

// True when the call is well formed; otherwise writes, at `priority` and in the name of
// `function`, the line "handle[..] param[..] paramSize[..] sizeof(<Param>)[..] result[..]
// resultSize[..] sizeof(<Result>)[..]" and returns false.
bool CallArgumentsValid(int priority, const char* function, const void* handle, const void* param,
                        size_t paramSize, const void* result, size_t resultSize,
                        const CallRecords& expected);
