// Length-limited formatted print: all or nothing, a truncated line is never delivered.
#pragma once

#include <cstdarg>
#include <cstddef>

// Return the number of characters written (without the terminating zero), or -1 with dest[0]
// set to zero when the arguments are invalid or the output does not fit in destMax - 1 characters.
int vsprintf_s(char* dest, size_t destMax, const char* format, va_list args);
int sprintf_s(char* dest, size_t destMax, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
