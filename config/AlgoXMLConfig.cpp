/*
 * Copies parsed sections into callers' records through one template, so later changes to a copy do
 * not reach the stored configuration.
 */
#include "config/AlgoXMLConfig.h"

namespace Config {
namespace {

template <typename Record>
RetCode CopyOut(const Record& source, Record& out) {
    // Copies the name pointers as well as the values; the names are string literals, so they
    // outlive the configuration.
    out = source;
    // Prints the destination, so the log shows what the caller received.
    out.Print();
    return RC_Success;
}

}  // namespace

RetCode UpdateControlFlag(const AlgoXMLConfig& config, ControlFlagParams& out) {
    return CopyOut(config.controlFlag.params, out);
}

RetCode UpdateAlgoSolving(const AlgoXMLConfig& config, AlgoSolvingParams& out) {
    return CopyOut(config.algoSolving.params, out);
}

RetCode UpdateRatioThresh(const AlgoXMLConfig& config, RatioThreshParams& out) {
    return CopyOut(config.ratioThresh.params, out);
}

RetCode UpdateAbnormalJudge(const AlgoXMLConfig& config, AbnormalJudgeParams& out) {
    return CopyOut(config.abnormalJudge.params, out);
}

RetCode UpdateMotionStatus(const AlgoXMLConfig& config, MotionStatusParams& out) {
    return CopyOut(config.motionStatus.params, out);
}

RetCode UpdateDefaultResolutionSize(const AlgoXMLConfig& config, ResolutionSizeParams& out) {
    return CopyOut(config.defaultResolutionSize.params, out);
}

}  // namespace Config
