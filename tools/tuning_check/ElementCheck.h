// Checks of one section element against the record the library reads it into: its items (child
// elements) and, for keyed sections, its keys (attributes). Values are judged by the library's
// own number conversions, keys read by its attribute reader.
#pragma once

#include <tinyxml2.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "config/ConfigSection.h"
#include "config/EISXMLItem.h"
#include "config/SectionReader.h"
#include "config/XMLElementReader.h"
#include "tools/tuning_check/Findings.h"
#include "tools/tuning_check/ItemText.h"

namespace TuningCheck {

// The file being checked and where its findings go.
struct Where {
    const std::string& file;
    Findings& findings;
};

template <typename Tuple>
std::vector<std::string> NamesOf(const Tuple& items) {
    std::vector<std::string> names;
    std::apply([&names](const auto&... item) { (names.emplace_back(item.name), ...); }, items);
    return names;
}

// Child elements whose names none of `known` has: the library ignores them.
void ReportUnknownChildren(const tinyxml2::XMLElement* element,
                           const std::vector<std::string>& known, const std::string& inWhat,
                           Where where);
// Attributes whose names none of `known` has.
void ReportUnknownAttributes(const tinyxml2::XMLElement* element,
                             const std::vector<std::string>& known, const std::string& inWhat,
                             Where where);
// Siblings named like `first` after it: the library reads only the first.
void ReportRepeats(const tinyxml2::XMLElement* first, const std::string& what, Where where);

// The text of a present item as the library reads it: refused text is an error (the default
// stays), a number followed by more text a warning.
void CheckItemText(const tinyxml2::XMLElement* child, const Config::EISXMLItem<int32_t>& item,
                   Where where);
void CheckItemText(const tinyxml2::XMLElement* child, const Config::EISXMLItem<float>& item,
                   Where where);
void CheckItemText(const tinyxml2::XMLElement* child, const Config::EISXMLItem<std::string>& item,
                   Where where);

// The first item an element lacks: its name (null when it lacks none) and default.
struct MissingItem {
    const char* name = nullptr;
    std::string defaultValue;
};

// "name value, name value, ..." of every item of a record.
template <typename Record>
std::string DefaultsText(const Record& record) {
    std::string text;
    std::apply(
        [&text](const auto&... item) {
            ((text += (text.empty() ? "" : ", ") + NameAndValue(item)), ...);
        },
        Config::ItemsOf(record));
    return text;
}

// Items of `record` that the library never reads from the file, where the file gives them.
template <typename Record>
void ReportFixedItems(const tinyxml2::XMLElement* element, Record& record, Where where) {
    const std::vector<std::string> read = NamesOf(Config::FileItemsOf(record));
    std::apply(
        [&](const auto&... item) {
            auto check = [&](const auto& one) {
                const tinyxml2::XMLElement* child = element->FirstChildElement(one.name);
                if (child != nullptr &&
                    std::find(read.begin(), read.end(), one.name) == read.end()) {
                    where.findings.Warn(where.file, child->GetLineNum(),
                                        std::string(one.name) +
                                            " is never read from the file: it stays " +
                                            ValueText(one.value));
                }
            };
            (check(item), ...);
        },
        Config::ItemsOf(record));
}

// The items of `record` in the order the library reads them from `element`, and the first one
// the element lacks. With `stopsAtMissing` (flat sections) every later item that the file does
// give is reported as not read, since reading stops at the missing one.
template <typename Record>
MissingItem CheckItems(const tinyxml2::XMLElement* element, Record& record,
                       const std::string& section, bool stopsAtMissing, Where where) {
    MissingItem missing;
    std::apply(
        [&](const auto&... item) {
            auto check = [&](const auto& one) {
                const tinyxml2::XMLElement* child = element->FirstChildElement(one.name);
                if (child == nullptr) {
                    if (missing.name == nullptr) {
                        missing = {one.name, ValueText(one.value)};
                    }
                    return;
                }
                ReportRepeats(child, std::string("item ") + one.name, where);
                if (missing.name != nullptr && stopsAtMissing) {
                    where.findings.Warn(where.file, child->GetLineNum(),
                                        std::string(one.name) + " is not read: reading " + section +
                                            " stops at the missing " + missing.name +
                                            ", so the default " + ValueText(one.value) +
                                            " applies");
                    return;
                }
                CheckItemText(child, one, where);
            };
            (check(item), ...);
        },
        Config::FileItemsOf(record));
    ReportFixedItems(element, record, where);
    ReportUnknownChildren(element, NamesOf(Config::ItemsOf(record)), section, where);
    return missing;
}

// A flat section (read up to its first missing item) that lacks an item.
void ReportMissingFlatItem(const tinyxml2::XMLElement* section, const MissingItem& missing,
                           const std::string& name, Where where);
// A section the file does not have, whose record keeps every default.
template <typename Record>
void ReportMissingFlatSection(const tinyxml2::XMLElement* root, const std::string& name,
                              Where where) {
    where.findings.Warn(
        where.file, root->GetLineNum(),
        "section " + name + " is missing: the defaults apply (" + DefaultsText(Record()) + ")");
}

// A section of one record (param_algo.xml, the flat param_pq.xml sections): its first element
// is read item by item up to the first item it lacks; a missing section keeps every default.
template <typename Record>
void CheckFlatSection(const tinyxml2::XMLElement* root,
                      const Config::ConfigSection<Record>& section, Where where) {
    const tinyxml2::XMLElement* element = root->FirstChildElement(section.name);
    if (element == nullptr) {
        ReportMissingFlatSection<Record>(root, section.name, where);
        return;
    }
    ReportRepeats(element, std::string("section ") + section.name, where);
    Record record;
    ReportMissingFlatItem(element,
                          CheckItems(element, record, section.name,
                                     /*stopsAtMissing=*/true, where),
                          section.name, where);
}

// The keys of a keyed entry, read into `keys` with the library's attribute reader. Returns why
// the library cannot read the entry, or "" when it can.
template <typename Attributes>
std::string CheckKeys(const tinyxml2::XMLElement* element, Attributes& keys,
                      const std::string& section, Where where) {
    std::string problem;
    std::apply(
        [&](auto&... key) {
            auto check = [&](auto& one) {
                const char* text = element->Attribute(one.name);
                const TextReading reading = ReadIntText(text);
                if (!problem.empty()) {
                    return;
                }
                if (text == nullptr) {
                    problem = std::string("the key attribute ") + one.name + " is missing";
                } else if (reading.kind == TextReading::Kind::Refused) {
                    problem =
                        std::string("the key ") + one.name + "=\"" + text + "\" " + reading.reason;
                } else {
                    if (reading.kind == TextReading::Kind::Prefix) {
                        where.findings.Warn(where.file, element->GetLineNum(),
                                            std::string("the key ") + one.name + "=\"" + text +
                                                "\" is read as " + reading.value);
                    }
                    Config::GetXMLIntAttribute(element, one);
                }
            };
            (check(key), ...);
        },
        Config::ItemsOf(keys));
    ReportUnknownAttributes(element, NamesOf(Config::ItemsOf(keys)), section, where);
    return problem;
}

}  // namespace TuningCheck
