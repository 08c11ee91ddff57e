/*
 * Lets the library's own reader fill the configuration, then walks the same XML tree again to
 * report where the text departs from what was read. One section list drives both the per-section
 * checks and the names that count as known. The smoothing kind is judged on the value the reader
 * left in the configuration, so parsing has to come first.
 */
#include "tools/tuning_check/AlgoFileCheck.h"

#include "tools/tuning_check/ElementCheck.h"

namespace TuningCheck {
namespace {

// A section left out of this list goes unchecked, and its element is then reported as unknown.
template <typename Visit>
void ForEachSection(Config::AlgoXMLConfig& c, Visit&& visit) {
    visit(c.controlFlag);
    visit(c.algoSolving);
    visit(c.ratioThresh);
    visit(c.abnormalJudge);
    visit(c.motionStatus);
    visit(c.defaultResolutionSize);
}

// The smoothing kind decides which algorithm the stream builds; no other value starts one.
void CheckSmoothingKind(const tinyxml2::XMLElement* root, const Config::AlgoXMLConfig& config,
                        Where where) {
    const int32_t kind = config.controlFlag.params.algoType.value;
    if (kind >= 1 && kind <= 3) {
        return;
    }
    const tinyxml2::XMLElement* section = root->FirstChildElement(config.controlFlag.name);
    const tinyxml2::XMLElement* item =
        section != nullptr ? section->FirstChildElement("algoType") : nullptr;
    // The value need not come from the file, so the line falls back from the item to its section
    // and then to the root.
    const int line = item != nullptr      ? item->GetLineNum()
                     : section != nullptr ? section->GetLineNum()
                                          : root->GetLineNum();
    where.findings.Error(where.file, line,
                         "algoType " + ValueText(kind) +
                             " is no smoothing kind (1, 2 or 3): the stream start fails");
}

}  // namespace

void CheckAlgoFile(TuningFile& file, Config::AlgoXMLConfig& config, Findings& findings) {
    if (!file.Load(findings)) {
        return;
    }
    file.Reader().Parse(config);
    const Where where{file.Path(), findings};
    const tinyxml2::XMLElement* root = file.Root();
    std::vector<std::string> sections;
    ForEachSection(config, [&](const auto& section) {
        sections.emplace_back(section.name);
        CheckFlatSection(root, section, where);
    });
    ReportUnknownChildren(root, sections, "param_algo.xml", where);
    CheckSmoothingKind(root, config, where);
}

}  // namespace TuningCheck
