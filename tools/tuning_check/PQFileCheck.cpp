/*
 * Has the library parse param_pq.xml into the config, then walks the same XML again to report what
 * that reading made of each section. ForEachSection hands the sections to SectionChecker, whose
 * call operator has one overload for keyed trees and one for flat sections. Keyed entries that can
 * be read are collected for the selection check, and their stored records are mapped to source
 * lines. The parse has to come first, because that mapping looks the records up in the filled
 * trees.
 */
#include "tools/tuning_check/PQFileCheck.h"

#include <type_traits>

#include "config/KeyedParams.h"
#include "tools/tuning_check/ElementCheck.h"
#include "tools/tuning_check/EntrySelection.h"

namespace TuningCheck {
namespace {

constexpr bool kRequired = true;
constexpr bool kOptional = false;

// Flat sections newer than the files in use: the library takes their defaults without a line
// when they are missing, so the check says nothing either.
template <typename Record>
struct QuietWhenMissing : std::false_type {};
template <>
struct QuietWhenMissing<Config::MarginRelaxParams> : std::true_type {};

// Sections with whether the file must hold them complete (else the stream start fails).
template <typename Visit>
void ForEachSection(Config::PQXMLConfig& c, Visit& visit) {
    // Each section of the file has to be visited here: the names gathered on these visits are the
    // known ones when top-level elements are checked, so a section left out would be reported as
    // unknown.
    visit(c.af, kRequired);
    visit(c.exposureTime, kRequired);
    visit(c.oisSensor, kRequired);
    visit(c.eis, kRequired);
    visit(c.distortCorrection, kRequired);
    visit(c.recedeStabilization, kOptional);
    visit(c.scalingMode, kRequired);
    visit(c.recedePadFree, kRequired);
    visit(c.pathSmooth5D, kRequired);
    visit(c.pathSmooth3D, kRequired);
    visit(c.oisServeOn, kOptional);
    visit(c.disFit, kOptional);
    visit(c.faceDeformation, kOptional);
    visit(c.faceStabilization, kOptional);
    visit(c.marginRelax, kOptional);
}

template <typename Attributes>
std::vector<Config::Attribute> KeyList(const Attributes& keys) {
    // The list is held in a local so that both iterators come from the same object.
    const Config::AttributeList list = Config::MakeAttributeList(keys);
    return {list.begin(), list.end()};
}

// Counts the given element as well, so callers that want only the later ones subtract one. A null
// element gives 0.
int CountFrom(const tinyxml2::XMLElement* element, const char* name) {
    int count = 0;
    for (; element != nullptr; element = element->NextSiblingElement(name)) {
        ++count;
    }
    return count;
}

// Keeps references to the result and, through Where, to the path and findings, so all of these
// must outlive it. One instance serves every section, which lets the names add up.
class SectionChecker {
  public:
    SectionChecker(const tinyxml2::XMLElement* root, Where where, PQCheckResult& result)
        : m_root(root), m_where(where), m_result(result) {}

    const std::vector<std::string>& Names() const { return m_names; }

    template <typename T>
    void operator()(Config::TreeNode<T>& tree, bool required) {
        const std::string& section = tree.Name();
        m_names.push_back(section);
        const tinyxml2::XMLElement* first = m_root->FirstChildElement(section.c_str());
        if (first == nullptr) {
            ReportMissingKeyedSection<T>(section, required);
            return;
        }
        std::vector<KeyedEntry> entries;
        bool stopped = false;
        for (const tinyxml2::XMLElement* e = first; e != nullptr;
             e = e->NextSiblingElement(section.c_str())) {
            // Keys and record are created anew for each entry, so values from the previous one
            // cannot pass for this one's defaults.
            typename T::Attributes keys;
            T record;
            // Both checks run whatever the first returns, so one pass reports the findings on keys
            // and items alike. If both find a problem, the key's is the one reported for the
            // entry.
            std::string problem = CheckKeys(e, keys, section, m_where);
            const MissingItem missing = CheckItems(e, record, section, false, m_where);
            if (problem.empty() && missing.name != nullptr) {
                problem = std::string("the item ") + missing.name + " is missing";
            }
            if (!problem.empty()) {
                ReportUnreadEntry(e, section, problem, required, stopped);
                stopped = true;
            }
            if (!stopped) {
                entries.push_back({e->GetLineNum(), KeyList(keys)});
                // The library's own tree, walked with the entry's own keys, ends at its record.
                if (const T* stored = tree.FindByAttributes(Config::MakeAttributeList(keys))) {
                    m_result.entryLines[stored] = e->GetLineNum();
                }
            }
        }
        CheckSelection(section, entries, m_where);
    }

    template <typename Record>
    void operator()(Config::ConfigSection<Record>& section, bool /*required*/) {
        m_names.emplace_back(section.name);
        // Only absence is passed over in silence. When the section is present, it is checked like
        // any other flat one.
        if (QuietWhenMissing<Record>::value && m_root->FirstChildElement(section.name) == nullptr) {
            return;
        }
        CheckFlatSection(m_root, section, m_where);
    }

  private:
    template <typename T>
    void ReportMissingKeyedSection(const std::string& section, bool required) {
        if (required) {
            m_where.findings.Error(
                m_where.file, m_root->GetLineNum(),
                "required section " + section + " is missing: the stream start fails");
        } else {
            m_where.findings.Warn(m_where.file, m_root->GetLineNum(),
                                  "section " + section +
                                      " is missing: every lookup uses the defaults (" +
                                      DefaultsText(T()) + ")");
        }
    }

    // An entry the library cannot read ends the reading of its section.
    void ReportUnreadEntry(const tinyxml2::XMLElement* e, const std::string& section,
                           const std::string& problem, bool required, bool afterAnother) {
        const std::string text = section + " entry: " + problem;
        if (required) {
            m_where.findings.Error(m_where.file, e->GetLineNum(),
                                   text + ": the file cannot be read, the stream start fails");
        } else if (afterAnother) {
            // The first unreadable entry has already announced that the rest are not read, so a
            // later one states just its own problem.
            m_where.findings.Warn(m_where.file, e->GetLineNum(), text);
        } else {
            // If the second of three entries is unreadable, the count from it is 2, which leaves 1
            // entry after it.
            const int after = CountFrom(e, section.c_str()) - 1;
            m_where.findings.Warn(m_where.file, e->GetLineNum(),
                                  text + ": this entry and the " + std::to_string(after) + " " +
                                      section + " entries after it are not read");
        }
    }

    const tinyxml2::XMLElement* m_root;
    Where m_where;
    PQCheckResult& m_result;
    std::vector<std::string> m_names;
};

}  // namespace

PQCheckResult CheckPQFile(TuningFile& file, Config::PQXMLConfig& config, Findings& findings) {
    PQCheckResult result;
    // On a failed load the result stays at its defaults: not startable and without entry lines.
    if (!file.Load(findings)) {
        return result;
    }
    // A failed parse does not end the check, since the walk below is what finds the entries and
    // sections responsible.
    result.startable = file.Reader().Parse(config) == RC_Success;
    const Where where{file.Path(), findings};
    SectionChecker checker(file.Root(), where, result);
    ForEachSection(config, checker);
    // Must follow the visits above, as the checker's list of names is empty until then.
    ReportUnknownChildren(file.Root(), checker.Names(), "param_pq.xml", where);
    return result;
}

}  // namespace TuningCheck
