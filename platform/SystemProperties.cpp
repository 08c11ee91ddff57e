// Host property store: a test seam over a "name=value" file named by EIS_PROPERTIES.
#include "platform/SystemProperties.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/TestSeams.h"

namespace eis::platform {
namespace {

// Looks up named string values, first in a mutex-guarded map that tests fill, then in a text file.
// PropertyGet tries the map and reads the file only when the map has no entry, then copies the
// result into the caller's fixed-size buffer. Setting a name in the map therefore hides the file's
// value, and clearing it lets that value show again.
struct SeamState {
    std::mutex mutex;
    std::map<std::string, std::string> values;
};

SeamState& Seam() {
    static SeamState state;
    return state;
}

std::string Trim(const std::string& text) {
    const char* blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    // Blank text stops here, since npos would make the length arithmetic below meaningless.
    if (first == std::string::npos) {
        return "";
    }
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::optional<std::string> FromSeam(const std::string& name) {
    std::lock_guard<std::mutex> lock(Seam().mutex);
    auto found = Seam().values.find(name);
    if (found == Seam().values.end()) {
        return std::nullopt;
    }
    // An entry holding an empty string still counts as found, which keeps the file from being
    // consulted.
    return found->second;
}

// The last assignment in the file wins, as with a property set twice.
std::optional<std::string> FromFile(const std::string& name) {
    const char* path = std::getenv("EIS_PROPERTIES");
    if (path == nullptr || path[0] == '\0') {
        return std::nullopt;
    }
    std::ifstream in(path);
    std::optional<std::string> value;
    std::string line;
    // If the file could not be opened, the first getline fails and the property counts as unset.
    while (std::getline(in, line)) {
        std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') {
            continue;
        }
        // Splitting at the first '=' lets values contain more of them: "a=b=c" gives name "a" and
        // value "b=c".
        size_t equals = trimmed.find('=');
        if (equals == std::string::npos) {
            continue;
        }
        if (Trim(trimmed.substr(0, equals)) == name) {
            value = Trim(trimmed.substr(equals + 1));
        }
    }
    return value;
}

}  // namespace

int PropertyGet(const char* name, char* value) {
    if (value == nullptr) {
        return 0;
    }
    // Terminated before any lookup, so every return below leaves a valid string in the buffer.
    value[0] = '\0';
    if (name == nullptr) {
        return 0;
    }
    std::optional<std::string> found = FromSeam(name);
    if (!found) {
        found = FromFile(name);
    }
    if (!found) {
        return 0;
    }
    // Leaves room for the terminating zero: a 100-byte value is cut to 91 bytes, and 91 is
    // returned.
    size_t length = std::min(found->size(), static_cast<size_t>(kPropertyValueMax - 1));
    std::memcpy(value, found->data(), length);
    value[length] = '\0';
    return static_cast<int>(length);
}

namespace testing {

void SetProperty(const std::string& name, const std::string& value) {
    std::lock_guard<std::mutex> lock(Seam().mutex);
    Seam().values[name] = value;
}

void ClearProperty(const std::string& name) {
    std::lock_guard<std::mutex> lock(Seam().mutex);
    Seam().values.erase(name);
}

void ClearAllProperties() {
    std::lock_guard<std::mutex> lock(Seam().mutex);
    Seam().values.clear();
}

}  // namespace testing
}  // namespace eis::platform
