// The debug dump of a record: one line naming every item with its value.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>

#include "common/base/Switches.h"
#include "config/EISXMLItem.h"

namespace Config {

// An item seen by the formatter: `kind` is the printf conversion of its value ('d', 'f', 's').
struct ItemView {
    const char* name;
    char kind;
    int32_t intValue;
    float floatValue;
    const char* text;
};

inline ItemView ViewOf(const EISXMLItem<int32_t>& item) {
    return {item.name, 'd', item.value, 0.0f, nullptr};
}
inline ItemView ViewOf(const EISXMLItem<float>& item) {
    return {item.name, 'f', 0, item.value, nullptr};
}
inline ItemView ViewOf(const EISXMLItem<std::string>& item) {
    return {item.name, 's', 0, 0.0f, item.value.c_str()};
}

// Expands `format`, whose conversions come in (name, value) pairs, "%s:%d, %s:%f, ...", with the
// names and values of `items` in order. Returns false when the conversions do not match the items
// in number or type (the line is still produced, with "?" for the mismatches).
bool FormatItemLine(const char* format, const ItemView* items, size_t count, std::string& line);

template <typename Tuple>
bool FormatItems(const Tuple& items, const char* format, std::string& line) {
    std::array<ItemView, std::tuple_size_v<Tuple>> views = std::apply(
        [](const auto&... item) { return std::array<ItemView, sizeof...(item)>{ViewOf(item)...}; },
        items);
    return FormatItemLine(format, views.data(), views.size(), line);
}

// Writes the debug line "[Print.<line>] <expanded format>" while the workflow switch is on.
void WriteItemLine(const std::string& line);

template <typename Tuple>
void PrintItems(const Tuple& items, const char* format) {
    if (!WorkflowOpen()) {
        return;
    }
    std::string line;
    FormatItems(items, format, line);
    WriteItemLine(line);
}

}  // namespace Config
