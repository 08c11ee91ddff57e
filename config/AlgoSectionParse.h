// Parsers of the six param_algo.xml sections, each called on the document's root element.
// On failure the record keeps the values read before the failing item and defaults after it.
#pragma once

#include "common/base/RetCode.h"
#include "config/AlgoParams.h"

namespace tinyxml2 {
class XMLElement;
}

namespace Config {

RetCode ControlFlagParamsXMLParse(const tinyxml2::XMLElement* root, ControlFlagParams& params,
                                  const char* section);
RetCode AlgoSolvingParamsXMLParse(const tinyxml2::XMLElement* root, AlgoSolvingParams& params,
                                  const char* section);
RetCode RatioThreshParamsXMLParse(const tinyxml2::XMLElement* root, RatioThreshParams& params,
                                  const char* section);
RetCode AbnormalJudgeParamsXMLParse(const tinyxml2::XMLElement* root, AbnormalJudgeParams& params,
                                    const char* section);
RetCode MotionStatusParamsXMLParse(const tinyxml2::XMLElement* root, MotionStatusParams& params,
                                   const char* section);
RetCode ResolutionSizeParamsXMLParse(const tinyxml2::XMLElement* root, ResolutionSizeParams& params,
                                     const char* section);

}  // namespace Config
