/*
 * Loads a tuning file, parses it with tinyxml2 and fills the param_algo.xml records from the tree.
 * Parse first calls ReadConfig, which keeps the root element; that pointer doubles as the success
 * flag, so a finished load is not repeated and a failed one is tried again on the next call. A
 * load failure ends Parse with its code, whereas a failing section is only logged and the next one
 * is still parsed.
 */
#include "config/ConfigParse.h"

#include "common/base/Log.h"
#include "config/AlgoSectionParse.h"
#include "config/AlgoXMLConfig.h"
#include "config/FileBuffer.h"

namespace Config {

// A std::string must not be built from a null pointer, so a null path becomes an empty one.
ConfigParse::ConfigParse(const char* configPath, const qta_algo_mem_allocator_t& allocator)
    : m_configPath(configPath != nullptr ? configPath : ""), m_allocator(allocator) {}

// The document loader writes its lines on behalf of ReadConfig.
constexpr char kReadOperation[] = "ReadConfig";

RetCode ConfigParse::ReadConfig() {
    if (m_rootElement != nullptr) {
        return RC_Success;
    }
    return LoadDocument();
}

RetCode ConfigParse::LoadDocument() {
    InputFile file(m_configPath.c_str());
    if (!file.IsOpen()) {
        EIS_LOGE_IN(kReadOperation, "open failed");
        return RC_OpenFailed;
    }
    const int32_t fileSize = file.Size();
    // Catches an empty file and the -1 of a failed Size(), and so keeps the cast to uint32_t below
    // from wrapping.
    if (fileSize < 1) {
        EIS_LOGE_IN(kReadOperation, "fileSize %d", fileSize);
        return RC_Error;
    }
    AllocatorBuffer buffer(m_allocator, static_cast<uint32_t>(fileSize));
    if (buffer.Data() == nullptr) {
        EIS_LOGE_IN(kReadOperation, "tempBuffer malloc");
        return RC_Error;
    }
    // May be less than fileSize. Passing the real length to the parser means the buffer needs no
    // terminating zero and an unread tail is not parsed; a length of 0 is reported as a parse
    // error.
    const size_t length = file.ReadAll(buffer);
    // The document keeps its own copy of the text; the buffer goes back when this returns.
    const tinyxml2::XMLError error = m_document.Parse(buffer.Data(), length);
    if (error != tinyxml2::XML_SUCCESS) {
        EIS_LOGE_IN(kReadOperation, "xml %s open failed! Error code %d", m_configPath.c_str(),
                    static_cast<int>(error));
        return RC_OpenFailed;
    }
    const tinyxml2::XMLElement* root = m_document.RootElement();
    // Text holding only a comment, for example, parses without error but has no root element.
    if (root == nullptr) {
        EIS_LOGE_IN(kReadOperation, "xml find RootElement failed!");
        return RC_RWFailed;
    }
    // Set last, so that every failure above leaves it null.
    m_rootElement = root;
    return RC_Success;
}

namespace {

// Runs one section parser; on failure logs under Parse and prints the record as it now stands.
template <typename Record, typename Parser>
void ParseAlgoSection(const tinyxml2::XMLElement* root, ConfigSection<Record>& section,
                      Parser parser, const char* parserName) {
    const RetCode rc = parser(root, section.params, section.name);
    if (rc != RC_Success) {
        EIS_LOG_FN(::eis::platform::kLogError, EIS_TAG_ALGO, "Parse",
                   "%s fail! use default params ret[%s]", parserName, RetCodeToString(rc));
        section.params.Print();
    }
}

}  // namespace

RetCode ConfigParse::Parse(AlgoXMLConfig& config) {
    const RetCode rc = ReadConfig();
    if (rc != RC_Success) {
        EIS_LOGE("Config::ReadConfig failed! ret[%s]", RetCodeToString(rc));
        return rc;
    }
    ParseAlgoSection(m_rootElement, config.controlFlag, ControlFlagParamsXMLParse,
                     "ControlFlagParamsXMLParse");
    ParseAlgoSection(m_rootElement, config.algoSolving, AlgoSolvingParamsXMLParse,
                     "AlgoSolvingParamsXMLParse");
    ParseAlgoSection(m_rootElement, config.ratioThresh, RatioThreshParamsXMLParse,
                     "RatioThreshParamsXMLParse");
    ParseAlgoSection(m_rootElement, config.abnormalJudge, AbnormalJudgeParamsXMLParse,
                     "AbnormalJudgeParamsXMLParse");
    ParseAlgoSection(m_rootElement, config.motionStatus, MotionStatusParamsXMLParse,
                     "MotionStatusParamsXMLParse");
    ParseAlgoSection(m_rootElement, config.defaultResolutionSize, ResolutionSizeParamsXMLParse,
                     "ResolutionSizeParamsXMLParse");
    // Tells only that the document was loaded; a section may still have failed.
    return RC_Success;
}

}  // namespace Config
