// The handle's copy of param_algo.xml and the copy-out of each section into a caller's record.
#pragma once

#include "common/base/RetCode.h"
#include "config/AlgoParams.h"
#include "config/ConfigSection.h"

namespace Config {

// Sections in parse order; records start with their defaults.
struct AlgoXMLConfig {
    ConfigSection<ControlFlagParams> controlFlag{"ControlFlag", {}};
    ConfigSection<AlgoSolvingParams> algoSolving{"AlgoSolving", {}};
    ConfigSection<RatioThreshParams> ratioThresh{"RatioThresh", {}};
    ConfigSection<AbnormalJudgeParams> abnormalJudge{"AbnormalJudge", {}};
    ConfigSection<MotionStatusParams> motionStatus{"MotionStatus", {}};
    ConfigSection<ResolutionSizeParams> defaultResolutionSize{"DefaultResolutionSize", {}};
};

// Each copies every item of its section into `out`, prints `out` and returns 0 (never fails).
RetCode UpdateControlFlag(const AlgoXMLConfig& config, ControlFlagParams& out);
RetCode UpdateAlgoSolving(const AlgoXMLConfig& config, AlgoSolvingParams& out);
RetCode UpdateRatioThresh(const AlgoXMLConfig& config, RatioThreshParams& out);
RetCode UpdateAbnormalJudge(const AlgoXMLConfig& config, AbnormalJudgeParams& out);
RetCode UpdateMotionStatus(const AlgoXMLConfig& config, MotionStatusParams& out);
RetCode UpdateDefaultResolutionSize(const AlgoXMLConfig& config, ResolutionSizeParams& out);

}  // namespace Config
