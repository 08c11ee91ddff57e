// A section of a tuning file: its XML element name and the record (or tree root) holding it.
#pragma once

namespace Config {

template <typename Holder>
struct ConfigSection {
    const char* name;
    Holder params;
};

}  // namespace Config
