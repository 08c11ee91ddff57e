// ConfigParse::Parse for param_pq.xml and its policy of required and optional sections.
#include "common/base/Log.h"
#include "config/ConfigParse.h"
#include "config/PQSectionParse.h"
#include "config/PQXMLConfig.h"

namespace Config {
namespace {

using ::eis::platform::kLogError;
using ::eis::platform::kLogWarn;

// Runs the steps in order up to the first that fails; returns its code.
template <typename... Steps>
RetCode FirstFailure(Steps&&... steps) {
    // Also the result when there are no steps at all.
    RetCode rc = RC_Success;
    (void)(((rc = steps()) == RC_Success) && ...);
    // The && fold stops at the first failing step, so rc still holds that step's code: if the
    // third of nine fails, the other six are not called.
    return rc;
}

// A section every file must hold: its failure ends the parse.
template <typename Tree, typename Parser>
RetCode ParseRequired(XMLRoot root, Tree& tree, Parser parser, const char* parserName) {
    // The section name comes from the tree itself, so the element looked up and the tree filled
    // cannot drift apart.
    const RetCode rc = parser(root, tree, tree.Name().c_str());
    if (rc != RC_Success) {
        EIS_LOG_FN(kLogError, EIS_TAG_ALGO, "Parse", "%s fail!, ret[%s]", parserName,
                   RetCodeToString(rc));
    }
    return rc;
}

// A section that may be missing or partial: its failure is logged and the parse goes on.
void ReportOptional(RetCode rc, int priority, const char* parserName) {
    // Success is silent; the caller picks the priority.
    if (rc != RC_Success) {
        EIS_LOG_FN(priority, EIS_TAG_ALGO, "Parse", "%s fail! use default params ret[%s]",
                   parserName, RetCodeToString(rc));
    }
}

// Takes a section holding one record instead of a tree. Here the failure is followed by a print of
// the record, so the log shows the values in effect from then on.
template <typename Record, typename Parser>
void ParseOptionalFlat(XMLRoot root, ConfigSection<Record>& section, Parser parser,
                       const char* parserName) {
    const RetCode rc = parser(root, section.params, section.name);
    ReportOptional(rc, kLogError, parserName);
    if (rc != RC_Success) {
        section.params.Print();
    }
}

// Builds a lambda that defers the parse until FirstFailure reaches it. It relies on variables
// named root and c in the enclosing function, and #parser turns the function name into the text
// for the log.
#define EIS_REQUIRED(tree, parser) [&] { return ParseRequired(root, c.tree, parser, #parser); }

// The order decides which error is returned when several sections are bad: with both af and eis
// broken, the code is that of af.
RetCode ParseRequiredSections(XMLRoot root, PQXMLConfig& c) {
    return FirstFailure(
        EIS_REQUIRED(af, AFParamsXMLParse), EIS_REQUIRED(exposureTime, ExpoParamsXMLParse),
        EIS_REQUIRED(oisSensor, OISSensorXMLParse), EIS_REQUIRED(eis, EISParamsXMLParse),
        EIS_REQUIRED(scalingMode, ScalingModeParamsXMLParse),
        EIS_REQUIRED(recedePadFree, RecedePadFreeParamsXMLParse),
        EIS_REQUIRED(pathSmooth5D, PathSmooth5DParamsXMLParse),
        EIS_REQUIRED(pathSmooth3D, PathSmooth3DParamsXMLParse),
        EIS_REQUIRED(distortCorrection, DistortParamsXMLParse));
}

#undef EIS_REQUIRED

void ParseOptionalSections(XMLRoot root, PQXMLConfig& c) {
    ReportOptional(RecedeStabilizationParamsXMLParse(root, c.recedeStabilization,
                                                     c.recedeStabilization.Name().c_str()),
                   kLogError, "RecedeStabilizationParamsXMLParse");
    ParseOptionalFlat(root, c.faceDeformation, FaceDeformationParamsXMLParse,
                      "FaceDeformationParamsXMLParse");
    ParseOptionalFlat(root, c.faceStabilization, FaceStabilizationParamsXMLParse,
                      "FaceStabilizationParamsXMLParse");
    // Newer than the files in use: a file without it keeps the default without a line.
    if (root != nullptr && root->FirstChildElement(c.marginRelax.name) != nullptr) {
        ParseOptionalFlat(root, c.marginRelax, MarginRelaxParamsXMLParse,
                          "MarginRelaxParamsXMLParse");
    }
    ReportOptional(OISServeOnParamsXMLParse(root, c.oisServeOn, c.oisServeOn.Name().c_str()),
                   kLogWarn, "OISServeOnParamsXMLParse");
    ReportOptional(DisFitParamsXMLParse(root, c.disFit, c.disFit.Name().c_str()), kLogWarn,
                   "DisFitParamsXMLParse");
}

}  // namespace

// On failure, config keeps the records inserted by sections that were read before the bad one;
// nothing is rolled back here.
RetCode ConfigParse::Parse(PQXMLConfig& config) {
    RetCode rc = ReadConfig();
    if (rc != RC_Success) {
        EIS_LOGE("Config::ReadConfig failed! ret[%s]", RetCodeToString(rc));
        return rc;
    }
    // m_rootElement is used only once ReadConfig has succeeded.
    rc = ParseRequiredSections(m_rootElement, config);
    if (rc != RC_Success) {
        return rc;
    }
    ParseOptionalSections(m_rootElement, config);
    // Optional failures do not reach the caller: success means that the required sections were
    // read.
    return RC_Success;
}

}  // namespace Config
