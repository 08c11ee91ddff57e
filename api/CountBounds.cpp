/*
 * Compares the lengths declared in a frame request and in a start record with fixed limits, each
 * as a small table walked in order. The first entry out of range is logged by field name and ends
 * the walk, so a call reports one bad field at most. Only the declared lengths are looked at here,
 * not the arrays behind them.
 */
#include "api/CountBounds.h"

#include "common/base/Log.h"
#include "stream/PackCounts.h"

namespace {

// Signed and 64 bits wide, so a negative count stays negative and the upper limit is compared
// without narrowing.
struct RequestCount {
    const char* field;
    int64_t count;
    int64_t limit;
};

struct DeviceArrayLength {
    const char* field;
    uint64_t length;
};

}  // namespace

RetCode CheckRequestCounts(const char* check, const CalculateWarpInfoParam& p) {
    // A pack marked invalid counts as 0, which passes, so a stale length in it cannot refuse the
    // frame.
    const int32_t ifovcCount =
        p.ifovcDataPack.isValid ? PackCount(p.ifovcDataPack.dataArrayLen) : 0;
    const RequestCount counts[] = {
        {"gyroPack dataArrayLen", PackCount(p.gyroPack.dataArrayLen), kMaxGyroSamples},
        {"oisPack dataArrayLen", PackCount(p.oisPack.dataArrayLen), kMaxOisSamples},
        {"featurePack frameCount", p.featurePack.frameCount, kMaxFeatureFrames},
        {"ifovcDataPack dataArrayLen", ifovcCount, kMaxIfovcSamples},
        {"satDataPack dataArrayLen", PackCount(p.satDataPack.dataArrayLen), kMaxSatSamples},
    };
    for (const RequestCount& c : counts) {
        // Both ends are inclusive: 0 and 1000 gyro samples pass, 1001 are refused.
        if (c.count < 0 || c.count > c.limit) {
            EIS_LOGE_IN(check, "%s[%lld] outside [0, %lld]", c.field,
                        static_cast<long long>(c.count), static_cast<long long>(c.limit));
            return RC_InvalidArgument;
        }
    }
    return RC_Success;
}

RetCode CheckDeviceArrayLengths(const char* check, const EISTNRStartParam& p) {
    const DeviceArrayLength lengths[] = {
        {"camSensorConfigArrayLen", p.camSensorConfigArrayLen},
        {"oisSensorConfigArrayLen", p.oisSensorConfigArrayLen},
        {"gyroSensorConfigArrayLen", p.gyroSensorConfigArrayLen},
        {"accSensorConfigArrayLen", p.accSensorConfigArrayLen},
        {"laserSensorConfigArrayLen", p.laserSensorConfigArrayLen},
    };
    for (const DeviceArrayLength& l : lengths) {
        // The length is unsigned, so only the upper side needs a test: 64 entries pass, 65 are
        // refused.
        if (l.length > kMaxDeviceEntries) {
            EIS_LOGE_IN(check, "%s[%llu] above [%llu]", l.field,
                        static_cast<unsigned long long>(l.length),
                        static_cast<unsigned long long>(kMaxDeviceEntries));
            return RC_InvalidArgument;
        }
    }
    return RC_Success;
}
