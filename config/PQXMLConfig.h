// The handle's copy of param_pq.xml: the twelve keyed trees and the three flat records.
#pragma once

#include "config/ConfigSection.h"
#include "config/PQFlatParams.h"
#include "config/PQTreeNodes.h"

namespace Config {

// Trees start empty (root named like the section, value 0), flat records with their defaults.
struct PQXMLConfig {
    AFTreeNode af{"AF", 0};
    ExpoTreeNode exposureTime{"ExposureTime", 0};
    OISSensorTreeNode oisSensor{"OISSensor", 0};
    EISTreeNode eis{"EIS", 0};
    DistortTreeNode distortCorrection{"DistortCorrection", 0};
    RecedeStabilizationTreeNode recedeStabilization{"RecedeStabilization", 0};
    ScalingModeTreeNode scalingMode{"ScalingMode", 0};
    RecedePadFreeTreeNode recedePadFree{"RecedePadFree", 0};
    PathSmooth5DTreeNode pathSmooth5D{"PathSmooth5D", 0};
    PathSmooth3DTreeNode pathSmooth3D{"PathSmooth3D", 0};
    OISServeOnTreeNode oisServeOn{"OISServeOn", 0};
    DisFitTreeNode disFit{"DisFit", 0};
    ConfigSection<FaceDeformationParams> faceDeformation{"FaceDeformation", {}};
    ConfigSection<FaceStabilizationParams> faceStabilization{"FaceStabilization", {}};
    ConfigSection<MarginRelaxParams> marginRelax{"MarginRelax", {}};
};

}  // namespace Config
