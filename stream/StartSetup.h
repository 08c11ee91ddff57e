// The tuning groups StartAlgo reads from param_algo.xml and the sensor settings it builds for the
// core from them and the start record.
#pragma once

#include <vector>

#include "config/AlgoParams.h"
#include "core/StreamConfig.h"
#include "data/SensorSetupInfo.h"
#include "stream/EisStream.h"

struct StartTuning {
    Config::ControlFlagParams controlFlag;
    Config::AlgoSolvingParams algoSolving;
    Config::RatioThreshParams ratioThresh;
    Config::AbnormalJudgeParams abnormalJudge;
    Config::MotionStatusParams motionStatus;
    Config::ResolutionSizeParams defaultResolutionSize;
};

// The six groups, each from its defaults; the first failure's line and code.
RetCode ReadStartTuning(const Config::AlgoXMLConfig& config, StartTuning& out);

AlgoTypeConfig MakeAlgoTypeConfig(const Config::ControlFlagParams& controlFlag);
StreamConfig MakeStreamConfig(const EisStream& stream, const EISTNRStartParam& param);

// From the current camera, the first gyro, laser and accelerometer entries, the current camera's
// OIS entry and the tuning.
SensorSetupInfo MakeSensorSetupInfo(const EisStream& stream, const EISTNRStartParam& param,
                                    const OISSensorConfig& ois, const StartTuning& tuning,
                                    std::vector<LdcTableEntry> tables);
