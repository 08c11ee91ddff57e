/*
 * Converts text with tinyxml2 and then parses it a second time at 64 bits, since the 32-bit result
 * alone cannot show that the number was too large. The output is written only on success, so a
 * caller's default survives a failure.
 */
#include "config/NumberText.h"

#include <tinyxml2.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace Config {
namespace {

const char* SkipSpace(const char* text) {
    while (*text != '\0' && std::isspace(static_cast<unsigned char>(*text))) {
        ++text;
    }
    return text;
}

bool IsHexPrefixed(const char* text) {
    text = SkipSpace(text);
    return text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

bool FitsInt32(const char* text) {
    // strtoll and strtoull set errno on overflow but do not clear it on success.
    errno = 0;
    if (IsHexPrefixed(text)) {
        const unsigned long long parsed = std::strtoull(text, nullptr, 16);
        // Hexadecimal may use all 32 bits: 0xFFFFFFFF passes here, while decimal 4294967295 is
        // refused below.
        return errno != ERANGE && parsed <= UINT32_MAX;
    }
    const long long parsed = std::strtoll(text, nullptr, 10);
    return errno != ERANGE && parsed >= INT32_MIN && parsed <= INT32_MAX;
}

}  // namespace

bool TextToInt32(const char* text, int32_t* value) {
    if (text == nullptr) {
        return false;
    }
    int parsed = 0;
    if (!tinyxml2::XMLUtil::ToInt(text, &parsed) || !FitsInt32(text)) {
        return false;
    }
    *value = parsed;
    return true;
}

bool TextToFloat(const char* text, float* value) {
    if (text == nullptr) {
        return false;
    }
    float parsed = 0.0f;
    if (!tinyxml2::XMLUtil::ToFloat(text, &parsed) || !std::isfinite(parsed)) {
        return false;
    }
    *value = parsed;
    return true;
}

}  // namespace Config
