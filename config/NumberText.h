// Text to number conversions of tuning values: the XML library's own conversions, refusing what
// does not fit the 32-bit item (a key of 4294967296 must not wrap to camera 0).
#pragma once

#include <cstdint>

namespace Config {

// Decimal (or 0x-prefixed hexadecimal, as the XML library accepts) integer at the start of
// `text`. False when there is none or its value is outside the 32-bit range.
bool TextToInt32(const char* text, int32_t* value);

// Decimal number at the start of `text`. False when there is none or it is not finite in single
// precision ("nan", "inf", 1e999).
bool TextToFloat(const char* text, float* value);

}  // namespace Config
