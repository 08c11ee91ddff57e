// The one logging call and the line conventions: every line starts "[function.line] ".
#pragma once

#include "common/base/Switches.h"
#include "platform/AndroidLog.h"

#define EIS_TAG_ALGO "EIS_NOVAR026_ALGO"
#define EIS_TAG_MTHD "EIS_NOVAR026_MTHD"

// Formats with the printf rules and hands the line to the platform log. No filtering of its own.
void LogWrite(int priority, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// A line with the "[%s.%-4d] " prefix naming `function` and the source line.
#define EIS_LOG_FN(priority, tag, function, fmt, ...) \
    LogWrite(priority, tag, "[%s.%-4d] " fmt, function, __LINE__, ##__VA_ARGS__)
#define EIS_LOG_AT(priority, tag, fmt, ...) EIS_LOG_FN(priority, tag, __func__, fmt, ##__VA_ARGS__)

#define EIS_LOGE(fmt, ...) EIS_LOG_AT(::eis::platform::kLogError, EIS_TAG_ALGO, fmt, ##__VA_ARGS__)
#define EIS_LOGW(fmt, ...) EIS_LOG_AT(::eis::platform::kLogWarn, EIS_TAG_ALGO, fmt, ##__VA_ARGS__)
#define EIS_LOGI(fmt, ...) EIS_LOG_AT(::eis::platform::kLogInfo, EIS_TAG_ALGO, fmt, ##__VA_ARGS__)

// Debug lines are always behind a switch; the arguments are not evaluated when it is off.
#define EIS_LOGD_IF(on, fmt, ...)                                                     \
    do {                                                                              \
        if (on) {                                                                     \
            EIS_LOG_AT(::eis::platform::kLogDebug, EIS_TAG_ALGO, fmt, ##__VA_ARGS__); \
        }                                                                             \
    } while (0)

// A debug line inside a block that has already tested its switch.
#define EIS_LOGD(fmt, ...) EIS_LOG_AT(::eis::platform::kLogDebug, EIS_TAG_ALGO, fmt, ##__VA_ARGS__)

// Debug line of the exported operations, behind the workflow switch.
#define EIS_LOGD_FLOW(fmt, ...) EIS_LOGD_IF(WorkflowOpen(), fmt, ##__VA_ARGS__)

// Lines that a helper writes on behalf of the operation named `function`, so that the prefix
// names the operation rather than the helper.
#define EIS_LOGE_IN(function, fmt, ...) \
    EIS_LOG_FN(::eis::platform::kLogError, EIS_TAG_ALGO, function, fmt, ##__VA_ARGS__)
#define EIS_LOGW_IN(function, fmt, ...) \
    EIS_LOG_FN(::eis::platform::kLogWarn, EIS_TAG_ALGO, function, fmt, ##__VA_ARGS__)
#define EIS_LOGD_IN(function, fmt, ...) \
    EIS_LOG_FN(::eis::platform::kLogDebug, EIS_TAG_ALGO, function, fmt, ##__VA_ARGS__)
#define EIS_LOGD_IF_IN(on, function, fmt, ...)         \
    do {                                               \
        if (on) {                                      \
            EIS_LOGD_IN(function, fmt, ##__VA_ARGS__); \
        }                                              \
    } while (0)
#define EIS_LOGD_FLOW_IN(function, fmt, ...) \
    EIS_LOGD_IF_IN(WorkflowOpen(), function, fmt, ##__VA_ARGS__)
