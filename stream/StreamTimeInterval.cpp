// Sample windows of a frame: the offsets the tuning selects for them, then the core's windows.
#include "common/base/Log.h"
#include "config/CaliConversion.h"
#include "config/ParamSelection.h"
#include "core/EisHandle.h"
#include "stream/EisStream.h"
#include "stream/FrameRecords.h"
#include "stream/TuningCache.h"

namespace {

// Every line names the entry point the windows serve.
constexpr const char* kEntry = "GetTimeInterval";
// Every selection key of the window lookup is the wildcard.
constexpr int32_t kAnyKey = -1;

// What the window lookups are given besides their wildcard keys.
Config::CaliConversionInfo WindowLookupInfo(const TuningStores& stores,
                                            const GetTimeIntervalParam& p) {
    Config::CaliConversionInfo info{};
    info.rollingShutterTime = static_cast<float>(p.rollingShutterTime);
    info.defaultWidth = stores.defaultResolution.width;
    info.defaultHeight = stores.defaultResolution.height;
    return info;
}

// The key of every value the window lookups read; the tuning files are the stream's own.
TuningKey WindowKeyOf(const Config::CaliConversionInfo& info) {
    TuningKey key;
    key.values[0] = TuningKey::Bits(info.rollingShutterTime);
    key.values[1] = TuningKey::Bits(info.defaultWidth);
    key.values[2] = TuningKey::Bits(info.defaultHeight);
    return key;
}

// The gyro offset, the OIS offset and the exposure direction the windows are placed with, by
// every lookup (their selection lines when the workflow switch is on).
RetCode LookUpWindowOffsets(const TuningStores& stores, Config::CaliConversionInfo info,
                            TimeIntervalInput& input) {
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
    // Tuning values: a huge or non-finite one must not be converted out of range.
    input.gyroOffset = TruncateToInt32(eis.gyroOffsetLower.value);
    input.oisOffset = TruncateToInt32(ois.offsetTime.value);
    input.expoDirect = controlFlag.expoDirect.value;
    return RC_Success;
}

// The frame's timing and its offsets: recalled from the last frame while the lookups' input is
// the same and no switch shows the selections, else looked up afresh.
RetCode SelectWindowOffsets(TuningStores& stores, const GetTimeIntervalParam& p,
                            TimeIntervalInput& input) {
    input.sofFrame = p.sofFrame;
    input.rollingShutterTime = p.rollingShutterTime;
    input.exposureTime = p.exposureTime;
    const Config::CaliConversionInfo info = WindowLookupInfo(stores, p);
    if (!TuningCache::Usable()) {
        return LookUpWindowOffsets(stores, info, input);
    }
    const TuningKey key = WindowKeyOf(info);
    if (stores.tuningCache.RecallWindowOffsets(key, input)) {
        return RC_Success;
    }
    const RetCode ret = LookUpWindowOffsets(stores, info, input);
    if (ret == RC_Success) {
        stores.tuningCache.StoreWindowOffsets(key, input);
    }
    return ret;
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
