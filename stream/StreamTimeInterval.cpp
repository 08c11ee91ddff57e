// Sample windows of a frame: the offsets the tuning selects for them, then the core's windows.
#include "common/base/Log.h"
#include "config/CaliConversion.h"
#include "config/ParamSelection.h"
#include "core/EisHandle.h"
#include "stream/EisStream.h"
#include "stream/FrameRecords.h"

namespace {

// Every line names the entry point the windows serve.
constexpr const char* kEntry = "GetTimeInterval";
// Every selection key of the window lookup is the wildcard.
constexpr int32_t kAnyKey = -1;

// The gyro offset, the OIS offset and the exposure direction the windows are placed with.
RetCode SelectWindowOffsets(const TuningStores& stores, const GetTimeIntervalParam& p,
                            TimeIntervalInput& input) {
    Config::CaliConversionInfo info{};
    info.rollingShutterTime = static_cast<float>(p.rollingShutterTime);
    info.defaultWidth = stores.defaultResolution.width;
    info.defaultHeight = stores.defaultResolution.height;
    Config::EISParams eis;
    RetCode ret = Config::UpdateEISParams(*stores.pqConfig, kAnyKey, kAnyKey, kAnyKey, kAnyKey,
                                          kAnyKey, kAnyKey, info, eis);
    if (ret != RC_Success) {
        EIS_LOGE_IN(kEntry, "UpdateEISParams failed, ret[%s]", RetCodeToString(ret));
        return RC_Error;
    }
    Config::OISSensorParams ois;
    ret = Config::UpdateOISSensorParams(*stores.pqConfig, kAnyKey, kAnyKey, kAnyKey, kAnyKey,
                                        kAnyKey, kAnyKey, info, ois);
    if (ret != RC_Success) {
        EIS_LOGE_IN(kEntry, "UpdateOISSensorParams failed, ret[%s]", RetCodeToString(ret));
        return ret;
    }
    Config::ControlFlagParams controlFlag;
    ret = Config::UpdateControlFlag(*stores.algoConfig, controlFlag);
    if (ret != RC_Success) {
        EIS_LOGE_IN(kEntry, "UpdateControlFlag failed, ret[%s]", RetCodeToString(ret));
        return ret;
    }
    input.sofFrame = p.sofFrame;
    input.rollingShutterTime = p.rollingShutterTime;
    input.exposureTime = p.exposureTime;
    // Tuning values: a huge or non-finite one must not be converted out of range.
    input.gyroOffset = TruncateToInt32(eis.gyroOffsetLower.value);
    input.oisOffset = TruncateToInt32(ois.offsetTime.value);
    input.expoDirect = controlFlag.expoDirect.value;
    return RC_Success;
}

}  // namespace

RetCode EisStream::TimeInterval(const GetTimeIntervalParam& param,
                                SampleWindow windows[kSampleWindowCount]) {
    TimeIntervalInput input{};
    RetCode ret = SelectWindowOffsets(configuration, param, input);
    if (ret != RC_Success) {
        return ret;
    }
    ret = core->GetTimeInterval(param.frameTime, input, windows);
    if (ret != RC_Success) {
        EIS_LOGE_IN(kEntry, "getTimeInterval failed, ret[%s]", RetCodeToString(ret));
    }
    return ret;
}
