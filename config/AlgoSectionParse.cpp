/*
 * Gives each flat section a typed function of the same shape, so a caller can pass one as an
 * argument. Each forwards to ParseFlatSection, chosen by record type, and returns its code
 * unchanged. The functions keep no state.
 */
#include "config/AlgoSectionParse.h"

#include "config/SectionReader.h"

namespace Config {

RetCode ControlFlagParamsXMLParse(const tinyxml2::XMLElement* root, ControlFlagParams& params,
                                  const char* section) {
    // Passed from here because __func__ inside the shared template would name the template.
    return ParseFlatSection(root, params, section, __func__);
}

RetCode AlgoSolvingParamsXMLParse(const tinyxml2::XMLElement* root, AlgoSolvingParams& params,
                                  const char* section) {
    return ParseFlatSection(root, params, section, __func__);
}

RetCode RatioThreshParamsXMLParse(const tinyxml2::XMLElement* root, RatioThreshParams& params,
                                  const char* section) {
    return ParseFlatSection(root, params, section, __func__);
}

RetCode AbnormalJudgeParamsXMLParse(const tinyxml2::XMLElement* root, AbnormalJudgeParams& params,
                                    const char* section) {
    return ParseFlatSection(root, params, section, __func__);
}

RetCode MotionStatusParamsXMLParse(const tinyxml2::XMLElement* root, MotionStatusParams& params,
                                   const char* section) {
    return ParseFlatSection(root, params, section, __func__);
}

RetCode ResolutionSizeParamsXMLParse(const tinyxml2::XMLElement* root, ResolutionSizeParams& params,
                                     const char* section) {
    // The element name is the caller's choice: AlgoXMLConfig uses DefaultResolutionSize, which
    // differs from the record's type name.
    return ParseFlatSection(root, params, section, __func__);
}

}  // namespace Config
