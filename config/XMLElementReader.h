// The four element readers every section parser is built from. Each replaces the value of one
// item from a parent element and returns 0 or a code.
#pragma once

#include <cstdint>
#include <string>

#include "common/base/RetCode.h"
#include "config/EISXMLItem.h"

namespace tinyxml2 {
class XMLElement;
}

namespace Config {

// Value from the text of the parent's first child element named like the item. A child without
// a number keeps the current value and still succeeds; a missing parent or child is
// RC_NullPointer.
RetCode GetXMLIntValue(const tinyxml2::XMLElement* parent, EISXMLItem<int32_t>& item);
RetCode GetXMLFloatValue(const tinyxml2::XMLElement* parent, EISXMLItem<float>& item);
// The child's text verbatim (empty when it has none).
RetCode GetXMLString(const tinyxml2::XMLElement* parent, EISXMLItem<std::string>& item);
// Value from the parent's attribute named like the item: RC_Error when it is missing or does not
// hold a 32-bit integer.
RetCode GetXMLIntAttribute(const tinyxml2::XMLElement* parent, EISXMLItem<int32_t>& item);

// The element reader of an item's type, for the generic section parsers.
inline RetCode GetXMLValue(const tinyxml2::XMLElement* parent, EISXMLItem<int32_t>& item) {
    return GetXMLIntValue(parent, item);
}
inline RetCode GetXMLValue(const tinyxml2::XMLElement* parent, EISXMLItem<float>& item) {
    return GetXMLFloatValue(parent, item);
}
inline RetCode GetXMLValue(const tinyxml2::XMLElement* parent, EISXMLItem<std::string>& item) {
    return GetXMLString(parent, item);
}

}  // namespace Config
