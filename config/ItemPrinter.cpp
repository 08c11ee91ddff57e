/*
 * Expands a printf-like format against item views one conversion at a time, so a format that
 * disagrees with its items gives a '?' and a false result instead of undefined behaviour.
 * FormatItemLine walks the format and passes matching values to AppendValue; WriteItemLine sends
 * the finished line to the debug log.
 */
#include "config/ItemPrinter.h"

#include <cstdio>

#include "common/base/Log.h"

namespace Config {
namespace {

void AppendValue(const ItemView& item, std::string& line) {
    // The longest "%f" of a finite float takes 47 characters (sign, 39 digits, point, 6 decimals),
    // so nothing is cut off.
    char number[64];
    if (item.kind == 'd') {
        std::snprintf(number, sizeof(number), "%d", item.intValue);
    } else if (item.kind == 'f') {
        std::snprintf(number, sizeof(number), "%f", static_cast<double>(item.floatValue));
    } else {
        line += item.text != nullptr ? item.text : "";
        return;
    }
    line += number;
}

}  // namespace

bool FormatItemLine(const char* format, const ItemView* items, size_t count, std::string& line) {
    line.clear();
    bool matches = true;
    size_t slot = 0;  // even slots are names, odd slots values
    for (const char* p = format; *p != '\0'; ++p) {
        // A '%' that ends the format is copied as text, so the step past it below cannot pass the
        // terminator.
        if (*p != '%' || p[1] == '\0') {
            line += *p;
            continue;
        }
        const char conversion = *++p;
        if (conversion == '%') {
            line += '%';
            continue;
        }
        const size_t index = slot / 2;
        // Slot 3, for instance, is the value of item 1.
        const bool isName = slot % 2 == 0;
        ++slot;
        if (index >= count) {
            matches = false;
            line += '?';
        } else if (isName) {
            matches = matches && conversion == 's';
            line += items[index].name;
        } else if (conversion == items[index].kind) {
            AppendValue(items[index], line);
        } else {
            matches = false;
            line += '?';
        }
    }
    // Items left over also count as a mismatch: two items need four slots, so a format with three
    // conversions returns false.
    return matches && slot == 2 * count;
}

void WriteItemLine(const std::string& line) {
    EIS_LOG_FN(::eis::platform::kLogDebug, EIS_TAG_ALGO, "Print", "%s", line.c_str());
}

}  // namespace Config
