// Shared steps of the section parsers: finding a section element and reading a record's items.
#pragma once

#include <tinyxml2.h>

#include <type_traits>
#include <utility>

#include "common/base/Log.h"
#include "config/EISXMLItem.h"
#include "config/XMLElementReader.h"

namespace Config {

// The first child of `root` named `section`, or null after the error line "param[%p] tag[%s]".
inline const tinyxml2::XMLElement* FindSection(const tinyxml2::XMLElement* root,
                                               const char* section, const char* function) {
    const tinyxml2::XMLElement* element =
        root != nullptr ? root->FirstChildElement(section) : nullptr;
    if (element == nullptr) {
        EIS_LOG_FN(::eis::platform::kLogError, EIS_TAG_ALGO, function, "param[%p] tag[%s]",
                   static_cast<const void*>(nullptr), section);
    }
    return element;
}

// Reads every item of the tuple with `read` in order; at the first failure writes
// "Get %s fail! ret[%s]" under `function` and returns the code. Items after it keep their values.
template <typename Tuple, typename Read>
RetCode ReadItemsWith(Tuple&& items, const char* function, Read&& read) {
    return VisitItems(std::forward<Tuple>(items), [&](auto& item) {
        const RetCode rc = read(item);
        if (rc != RC_Success) {
            EIS_LOG_FN(::eis::platform::kLogError, EIS_TAG_ALGO, function, "Get %s fail! ret[%s]",
                       item.name, RetCodeToString(rc));
        }
        return rc;
    });
}

// Item values from the child elements of `element`.
template <typename Tuple>
RetCode ReadItems(const tinyxml2::XMLElement* element, Tuple&& items, const char* function) {
    return ReadItemsWith(std::forward<Tuple>(items), function,
                         [element](auto& item) { return GetXMLValue(element, item); });
}

// Key values from the attributes of `element`.
template <typename Tuple>
RetCode ReadKeys(const tinyxml2::XMLElement* element, Tuple&& keys, const char* function) {
    return ReadItemsWith(std::forward<Tuple>(keys), function,
                         [element](auto& key) { return GetXMLIntAttribute(element, key); });
}

// The items of a record that the file provides: all of them unless the record names a subset
// with a static FileTie.
template <typename Record, typename = void>
struct HasFileTie : std::false_type {};
template <typename Record>
struct HasFileTie<Record, std::void_t<decltype(Record::FileTie(std::declval<Record&>()))>>
    : std::true_type {};

template <typename Record>
auto FileItemsOf(Record& record) {
    if constexpr (HasFileTie<Record>::value) {
        return Record::FileTie(record);
    } else {
        return Record::Tie(record);
    }
}

// A flat section: its first element's children are the record's items. Prints the record when
// every item was read.
template <typename Record>
RetCode ParseFlatSection(const tinyxml2::XMLElement* root, Record& record, const char* section,
                         const char* function) {
    const tinyxml2::XMLElement* element = FindSection(root, section, function);
    if (element == nullptr) {
        return RC_NullPointer;
    }
    const RetCode rc = ReadItems(element, FileItemsOf(record), function);
    if (rc != RC_Success) {
        return rc;
    }
    record.Print();
    return RC_Success;
}

}  // namespace Config
