/*
 * Reads the start-time tuning groups and repackages them, together with the start record and the
 * stream's state, as the settings records the core takes. ReadStartTuning has to succeed first,
 * because MakeAlgoTypeConfig and MakeSensorSetupInfo draw on the groups it fills. The Make
 * functions only copy values: they look nothing up and report no errors, so their inputs must be
 * complete when they are called.
 */
#include "stream/StartSetup.h"

#include "common/base/Log.h"

namespace {

// Unwraps each tuning entry to its plain value. A threshold added to the tuning group reaches the
// gyro settings only if it is copied here too.
MotionStatusValues MotionValues(const Config::MotionStatusParams& m) {
    MotionStatusValues v;
    v.motionValueBufMaxFactor = m.motionValueBufMaxFactor.value;
    v.tripodThreshStdMinFactor = m.tripodThreshStdMinFactor.value;
    v.tripodThreshStdMaxFactor = m.tripodThreshStdMaxFactor.value;
    v.handlestaticThreshStdMinFactor = m.handlestaticThreshStdMinFactor.value;
    v.handlestaticThreshStdMaxFactor = m.handlestaticThreshStdMaxFactor.value;
    v.trotThreshStdMinFactor = m.trotThreshStdMinFactor.value;
    v.trotThreshStdMaxFactor = m.trotThreshStdMaxFactor.value;
    v.tripodCountThreshEnterFactor = m.tripodCountThreshEnterFactor.value;
    v.tripodCountThreshExitFactor = m.tripodCountThreshExitFactor.value;
    v.handlestaticCountThreshEnterFactor = m.handlestaticCountThreshEnterFactor.value;
    v.handlestaticCountThreshExitFactor = m.handlestaticCountThreshExitFactor.value;
    v.trotCountThreshEnterFactor = m.trotCountThreshEnterFactor.value;
    v.trotCountThreshExitFactor = m.trotCountThreshExitFactor.value;
    v.panningThreshStdMinFactor = m.panningThreshStdMinFactor.value;
    v.panningThreshStdMaxFactor = m.panningThreshStdMaxFactor.value;
    v.panningCountThreshEnterFactor = m.panningCountThreshEnterFactor.value;
    v.panningCountThreshExitFactor = m.panningCountThreshExitFactor.value;
    return v;
}

template <typename Params, typename Update>
RetCode ReadGroup(const Config::AlgoXMLConfig& config, Params& out, Update update,
                  const char* name) {
    // Reset before reading, so an entry the update does not set holds its built-in default and not
    // a value from an earlier read.
    out = Params{};
    const RetCode ret = update(config, out);
    if (ret != RC_Success) {
        EIS_LOG_FN(::eis::platform::kLogError, EIS_TAG_ALGO, "StartAlgo", "%s failed, ret[%s]",
                   name, RetCodeToString(ret));
    }
    // The code is handed back unchanged after logging, which lets ReadStartTuning stop on it and
    // return it.
    return ret;
}

}  // namespace

RetCode ReadStartTuning(const Config::AlgoXMLConfig& config, StartTuning& out) {
    // Each later group is read only while ret is still RC_Success. If the third group fails, for
    // example, the first two are filled, the last three are not touched, and the third's code
    // falls through to the return.
    RetCode ret =
        ReadGroup(config, out.controlFlag, Config::UpdateControlFlag, "UpdateControlFlag");
    if (ret == RC_Success) {
        ret = ReadGroup(config, out.algoSolving, Config::UpdateAlgoSolving, "UpdateAlgoSolving");
    }
    if (ret == RC_Success) {
        ret = ReadGroup(config, out.ratioThresh, Config::UpdateRatioThresh, "UpdateRatioThresh");
    }
    if (ret == RC_Success) {
        ret = ReadGroup(config, out.abnormalJudge, Config::UpdateAbnormalJudge,
                        "UpdateAbnormalJudge");
    }
    if (ret == RC_Success) {
        ret = ReadGroup(config, out.motionStatus, Config::UpdateMotionStatus, "UpdateMotionStatus");
    }
    if (ret == RC_Success) {
        ret = ReadGroup(config, out.defaultResolutionSize, Config::UpdateDefaultResolutionSize,
                        "UpdateDefaultResolutionSize");
    }
    return ret;
}

AlgoTypeConfig MakeAlgoTypeConfig(const Config::ControlFlagParams& controlFlag) {
    // Filled by position, so the order must follow the declaration of AlgoTypeConfig; exchanging
    // two flags of the same type would still compile. The disFlag is not part of this record and
    // reaches the core with each frame's control flags instead.
    return AlgoTypeConfig{controlFlag.algoType.value, controlFlag.fovcFlag.value,
                          controlFlag.ldcFlag.value, controlFlag.satFlag.value,
                          controlFlag.oisFlag.value};
}

StreamConfig MakeStreamConfig(const EisStream& stream, const EISTNRStartParam& param) {
    // Also filled by position. The delay and stream type come from the stream, so both must be set
    // before this call; the other three come straight from the start record.
    return StreamConfig{stream.delayNum, param.curCamPos, stream.streamType, param.cameraScene,
                        param.resolutionType};
}

SensorSetupInfo MakeSensorSetupInfo(const EisStream& stream, const EISTNRStartParam& param,
                                    const OISSensorConfig& ois, const StartTuning& tuning,
                                    std::vector<LdcTableEntry> tables) {
    SensorSetupInfo setup;
    GyroConfig& gyro = setup.gyroConfig;
    gyro.cameraPosition = param.curCamPos;
    // The gyro, laser and accelerometer settings are read from stream.start, which therefore has
    // to be filled beforehand.
    gyro.gyroType = stream.start.gyroSensor.gyroType;
    gyro.sampleInterval = stream.start.gyroSensor.sampleInterval;
    gyro.timeLevel = stream.start.gyroSensor.timeLevel;
    // The allowed gaps between gyro samples come from the abnormalJudge group, as do those for OIS
    // below, each sensor with its own pair of factors.
    gyro.gyroTimeGapMaxFactor = tuning.abnormalJudge.gyroTimeGapMaxFactor.value;
    gyro.gyroTimeGapMinFactor = tuning.abnormalJudge.gyroTimeGapMinFactor.value;
    gyro.motion = MotionValues(tuning.motionStatus);
    setup.laserConfig.laserType = stream.start.laserSensor.laserType;
    setup.laserConfig.delayTime = stream.start.laserSensor.delayTime;
    setup.accConfig.accType = stream.start.accSensor.accType;
    setup.accConfig.offsetTime = stream.start.accSensor.offsetTime;
    setup.accConfig.sampleInterval = stream.start.accSensor.sampleInterval;
    OisConfig& oisConfig = setup.oisConfig;
    oisConfig.cameraPosition = ois.cameraPosition;
    oisConfig.actuatorType = ois.actuatorType;
    oisConfig.sampleInterval = ois.sampleInterval;
    oisConfig.setupValue = ois.setupValue;
    // The on/off flag comes from the tuning, while the actuator's own data around it comes from
    // the OIS entry passed in.
    oisConfig.oisFlag = tuning.controlFlag.oisFlag.value;
    oisConfig.driveric = ois.driveric;
    oisConfig.oisTimeGapMaxFactor = tuning.abnormalJudge.oisTimeGapMaxFactor.value;
    oisConfig.oisTimeGapMinFactor = tuning.abnormalJudge.oisTimeGapMinFactor.value;
    // The list was taken by value and is moved on here, so a caller that moves its list in hands
    // it over without copying the entries.
    setup.ldcConfig.tables = std::move(tables);
    return setup;
}
