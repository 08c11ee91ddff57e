/*
 * Formats text into a fixed buffer and turns truncation into a failure with an empty string; the
 * variadic form forwards to the va_list one.
 */
#include "common/bounded/BoundedFormat.h"

#include <cstdio>

#include "common/bounded/BoundedMemory.h"

int vsprintf_s(char* dest, size_t destMax, const char* format, va_list args) {
    bool capacityOk = destMax != 0 && destMax <= kBoundedMaxCapacity;
    if (!capacityOk || dest == nullptr || format == nullptr) {
        if (dest != nullptr && capacityOk) {
            dest[0] = '\0';
        }
        return -1;
    }
    int written = std::vsnprintf(dest, destMax, format, args);
    // vsnprintf returns the length the full text needs, so eight characters into destMax 8 give 8
    // and are rejected, because the terminating zero needs a ninth byte.
    if (written < 0 || static_cast<size_t>(written) >= destMax) {
        dest[0] = '\0';
        return -1;
    }
    return written;
}

int sprintf_s(char* dest, size_t destMax, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int written = vsprintf_s(dest, destMax, format, args);
    va_end(args);
    return written;
}
