// A strict JSON reader for the tests: enough to check that a file is JSON and to walk it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace eis::test {

struct JsonValue {
    enum class Kind { Null, Boolean, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0.0;
    std::string text;
    std::vector<JsonValue> items;
    std::map<std::string, JsonValue> members;

    // The member `name` of an object, or null when absent or this is no object.
    const JsonValue* Member(const std::string& name) const;
};

// The value of the whole text, or nothing (with the offset and reason in `error`) when the text
// is not exactly one JSON value.
std::optional<JsonValue> ParseJson(const std::string& text, std::string* error);

}  // namespace eis::test
