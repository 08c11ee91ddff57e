/*
 * Forwards the variadic arguments of a log line to the platform log.
 */
#include "common/base/Log.h"

#include <cstdarg>

void LogWrite(int priority, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    eis::platform::LogVPrint(priority, tag, format, args);
    va_end(args);
}
