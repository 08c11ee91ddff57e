// Parsers of the fourteen param_pq.xml sections, each called on the document's root element.
// A keyed parser stores every element of its section in the tree until the first incomplete
// one; elements before it stay, elements after it are not read.
#pragma once

#include "common/base/RetCode.h"
#include "config/PQFlatParams.h"
#include "config/PQTreeNodes.h"

namespace tinyxml2 {
class XMLElement;
}

namespace Config {

using XMLRoot = const tinyxml2::XMLElement*;

RetCode AFParamsXMLParse(XMLRoot root, AFTreeNode& tree, const char* section);
RetCode ExpoParamsXMLParse(XMLRoot root, ExpoTreeNode& tree, const char* section);
RetCode OISSensorXMLParse(XMLRoot root, OISSensorTreeNode& tree, const char* section);
RetCode EISParamsXMLParse(XMLRoot root, EISTreeNode& tree, const char* section);
RetCode DistortParamsXMLParse(XMLRoot root, DistortTreeNode& tree, const char* section);
RetCode RecedeStabilizationParamsXMLParse(XMLRoot root, RecedeStabilizationTreeNode& tree,
                                          const char* section);
RetCode ScalingModeParamsXMLParse(XMLRoot root, ScalingModeTreeNode& tree, const char* section);
RetCode RecedePadFreeParamsXMLParse(XMLRoot root, RecedePadFreeTreeNode& tree, const char* section);
RetCode PathSmooth5DParamsXMLParse(XMLRoot root, PathSmooth5DTreeNode& tree, const char* section);
RetCode PathSmooth3DParamsXMLParse(XMLRoot root, PathSmooth3DTreeNode& tree, const char* section);
RetCode OISServeOnParamsXMLParse(XMLRoot root, OISServeOnTreeNode& tree, const char* section);
RetCode DisFitParamsXMLParse(XMLRoot root, DisFitTreeNode& tree, const char* section);
RetCode FaceDeformationParamsXMLParse(XMLRoot root, FaceDeformationParams& params,
                                      const char* section);
RetCode FaceStabilizationParamsXMLParse(XMLRoot root, FaceStabilizationParams& params,
                                        const char* section);
RetCode MarginRelaxParamsXMLParse(XMLRoot root, MarginRelaxParams& params, const char* section);

}  // namespace Config
