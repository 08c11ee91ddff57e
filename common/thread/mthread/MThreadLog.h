// Pool log lines: tag "EIS_NOVAR026_MTHD"; debug lines only while the workflow switch is on.
#pragma once

#include "common/base/Log.h"

// Warning and debug macros that forward to EIS_LOG_FN. The _IN forms take the function name as an
// argument, so a shared helper can log under its caller's name.
#define MTHD_LOGW_IN(function, fmt, ...) \
    EIS_LOG_FN(::eis::platform::kLogWarn, EIS_TAG_MTHD, function, fmt, ##__VA_ARGS__)
#define MTHD_LOGW(fmt, ...) MTHD_LOGW_IN(__func__, fmt, ##__VA_ARGS__)

// The do/while makes this one statement, usable in an unbraced if/else. While WorkflowOpen() is
// false the arguments are not evaluated.
#define MTHD_LOGD_IN(function, fmt, ...)                                                        \
    do {                                                                                        \
        if (WorkflowOpen()) {                                                                   \
            EIS_LOG_FN(::eis::platform::kLogDebug, EIS_TAG_MTHD, function, fmt, ##__VA_ARGS__); \
        }                                                                                       \
    } while (0)
#define MTHD_LOGD(fmt, ...) MTHD_LOGD_IN(__func__, fmt, ##__VA_ARGS__)
