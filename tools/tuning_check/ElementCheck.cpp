/*
 * Turns mismatches between one XML element and the record it is read into into findings, which go
 * to the Findings object carried by Where. The templates CheckItems and CheckKeys of the header
 * walk a record and call in here for each child or attribute. Overload resolution on the item's
 * type then picks how its text is judged: numbers by a text reader, strings as table names.
 * Nothing is stored in the record, so an item passed in still holds its default when a message
 * quotes it.
 */
#include "tools/tuning_check/ElementCheck.h"

#include <algorithm>

#include "config/LdcTableName.h"

namespace TuningCheck {
namespace {

// Compares contents exactly, case included, so a name that differs only in case counts as unknown.
bool Known(const std::vector<std::string>& known, const char* name) {
    return std::find(known.begin(), known.end(), name) != known.end();
}

template <typename T, typename Read>
void CheckNumberText(const tinyxml2::XMLElement* child, const Config::EISXMLItem<T>& item,
                     Read read, Where where) {
    // GetText() is null for an element without text. The null goes on to the reader unchanged, and
    // the quoted part of the message is then left out.
    const char* text = child->GetText();
    const TextReading reading = read(text);
    const std::string quoted = text != nullptr ? " \"" + std::string(text) + "\"" : "";
    // An exact reading yields no finding. For an integer item, "3.7" is a prefix reading and gives
    // a warning that it is read as 3.
    if (reading.kind == TextReading::Kind::Refused) {
        where.findings.Error(where.file, child->GetLineNum(),
                             std::string(item.name) + quoted + " " + reading.reason +
                                 ": the default " + ValueText(item.value) + " applies");
    } else if (reading.kind == TextReading::Kind::Prefix) {
        where.findings.Warn(where.file, child->GetLineNum(),
                            std::string(item.name) + quoted + " is read as " + reading.value);
    }
}

}  // namespace

void ReportUnknownChildren(const tinyxml2::XMLElement* element,
                           const std::vector<std::string>& known, const std::string& inWhat,
                           Where where) {
    // Looks at direct children only and warns once per occurrence, so the same unknown name used
    // twice gives two findings.
    for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        if (!Known(known, child->Name())) {
            where.findings.Warn(where.file, child->GetLineNum(),
                                std::string("unknown element ") + child->Name() + " in " + inWhat +
                                    " is ignored" + DidYouMean(child->Name(), known));
        }
    }
}

void ReportUnknownAttributes(const tinyxml2::XMLElement* element,
                             const std::vector<std::string>& known, const std::string& inWhat,
                             Where where) {
    for (const tinyxml2::XMLAttribute* attribute = element->FirstAttribute(); attribute != nullptr;
         attribute = attribute->Next()) {
        if (!Known(known, attribute->Name())) {
            where.findings.Warn(where.file, element->GetLineNum(),
                                std::string("unknown attribute ") + attribute->Name() + " of " +
                                    inWhat + " is ignored" + DidYouMean(attribute->Name(), known));
        }
    }
}

void ReportMissingFlatItem(const tinyxml2::XMLElement* section, const MissingItem& missing,
                           const std::string& name, Where where) {
    // Only the first missing item is named. If a section lacks its second and fourth items, the
    // one warning is about the second.
    if (missing.name != nullptr) {
        where.findings.Warn(where.file, section->GetLineNum(),
                            std::string(missing.name) + " is missing from " + name +
                                ": the default " + missing.defaultValue + " applies");
    }
}

void ReportRepeats(const tinyxml2::XMLElement* first, const std::string& what, Where where) {
    for (const tinyxml2::XMLElement* repeat = first->NextSiblingElement(first->Name());
         repeat != nullptr; repeat = repeat->NextSiblingElement(first->Name())) {
        where.findings.Warn(where.file, repeat->GetLineNum(),
                            "a further " + what + " is ignored: only the first (line " +
                                std::to_string(first->GetLineNum()) + ") is read");
    }
}

void CheckItemText(const tinyxml2::XMLElement* child, const Config::EISXMLItem<int32_t>& item,
                   Where where) {
    CheckNumberText(child, item, ReadIntText, where);
}

void CheckItemText(const tinyxml2::XMLElement* child, const Config::EISXMLItem<float>& item,
                   Where where) {
    CheckNumberText(child, item, ReadFloatText, where);
}

// Every string item of a checked record ends up here and is judged as a table name. A string item
// with another meaning would need its own check.
void CheckItemText(const tinyxml2::XMLElement* child, const Config::EISXMLItem<std::string>& item,
                   Where where) {
    // The distortion table's path is built from this name next to param_algo.xml; a start
    // refuses names that would leave that folder.
    const std::string text = child->GetText() != nullptr ? child->GetText() : "";
    if (!Config::LdcTableNameStaysInFolder(text)) {
        where.findings.Error(where.file, child->GetLineNum(),
                             std::string(item.name) + " \"" + text +
                                 "\" leaves the tuning folder (empty, absolute or with a \"..\" "
                                 "part): a stream start that selects this entry fails");
    }
}

}  // namespace TuningCheck
