/*
 * Text is converted by the library's own functions, and the C parsers are run beside them only to
 * find where the number ended. What follows that end decides between an exact and a prefix
 * reading, and a failed conversion becomes a refusal with its reason. The same file formats values
 * for messages and picks the nearest known name for a misspelt one.
 */
#include "tools/tuning_check/ItemText.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "config/NumberText.h"

namespace TuningCheck {
namespace {

const char* SkipSpace(const char* text) {
    while (*text != '\0' && std::isspace(static_cast<unsigned char>(*text))) {
        ++text;
    }
    return text;
}

// End of the integer at the start of `text` in the library's grammar (decimal or 0x hex).
const char* IntegerEnd(const char* text) {
    // The hex test looks at the first two characters, so leading space has to go first. Base 10
    // rather than 0 below makes "010" ten, not eight.
    text = SkipSpace(text);
    const bool hex = text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    char* end = nullptr;
    std::strtoll(text, &end, hex ? 16 : 10);
    return end;
}

const char* FloatEnd(const char* text) {
    char* end = nullptr;
    std::strtof(SkipSpace(text), &end);
    return end;
}

TextReading Reading(const char* end, std::string value) {
    // Trailing space does not count as a rest: "5 " is exact, while "3.7" read as an integer stops
    // at the point and is a prefix.
    const bool rest = *SkipSpace(end) != '\0';
    return {rest ? TextReading::Kind::Prefix : TextReading::Kind::Exact, std::move(value), {}};
}

TextReading Refused(std::string reason) {
    return {TextReading::Kind::Refused, {}, std::move(reason)};
}

bool Blank(const char* text) {
    return text == nullptr || *SkipSpace(text) == '\0';
}

// Counts the insertions, deletions and replacements that turn `a` into `b`, ignoring case, so
// "algotype" and "algoType" are at distance 0. One row of the usual table is enough, because each
// row needs only the one before it.
size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            // Here row[j] is still the previous row's value and row[j - 1] is already the new one.
            // The previous row's j - 1 has been overwritten, which is why `diagonal` carries it.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

TextReading ReadIntText(const char* text) {
    if (Blank(text)) {
        return Refused("has no value");
    }
    int32_t value = 0;
    if (!Config::TextToInt32(text, &value)) {
        const char* end = IntegerEnd(text);
        // The end moves past the start only if digits were found: "3000000000" is out of range,
        // while "abc" leaves the end at the start and is not an integer.
        return Refused(end != SkipSpace(text) ? "is outside the 32-bit integer range"
                                              : "is not an integer");
    }
    return Reading(IntegerEnd(text), ValueText(value));
}

TextReading ReadFloatText(const char* text) {
    if (Blank(text)) {
        return Refused("has no value");
    }
    float value = 0.0f;
    if (!Config::TextToFloat(text, &value)) {
        return Refused("is not a finite number");
    }
    return Reading(FloatEnd(text), ValueText(value));
}

std::string ValueText(int32_t value) {
    return std::to_string(value);
}

std::string ValueText(float value) {
    char text[32];
    // %g keeps six significant digits, so 1234567 prints as 1.23457e+06.
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
    return text;
}

std::string ValueText(const std::string& value) {
    return "\"" + value + "\"";
}

std::string DidYouMean(const std::string& name, const std::vector<std::string>& known) {
    const std::string* best = nullptr;
    size_t bestDistance = 0;
    for (const std::string& candidate : known) {
        const size_t distance = EditDistance(name, candidate);
        if (best == nullptr || distance < bestDistance) {
            best = &candidate;
            bestDistance = distance;
        }
    }
    // A slip of a few letters, not a different word.
    const bool likely = best != nullptr && bestDistance <= std::max<size_t>(2, name.size() / 4);
    // An 8-letter name tolerates 2 edits and a 12-letter one 3. With no known names `best` stays
    // null, and `likely` guards the dereference.
    return likely ? " (did you mean '" + *best + "'?)" : "";
}

}  // namespace TuningCheck
