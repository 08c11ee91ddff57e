#include "api/SampleValueCheck.h"

#include <cmath>

#include "api/WarpInfoParamCheck.h"
#include "common/base/Log.h"

namespace {

struct Field {
    const char* name;
    double value;
};

// The first field of sample `index` that is not finite or beyond `bound`, refused by name.
template <size_t N>
RetCode CheckFields(const char* check, const char* pack, int64_t index, const Field (&fields)[N],
                    double bound) {
    for (const Field& f : fields) {
        if (!std::isfinite(f.value) || std::fabs(f.value) > bound) {
            EIS_LOGE_IN(check, "%s data[%lld].%s[%f] is not finite or beyond [%g]", pack,
                        static_cast<long long>(index), f.name, f.value, bound);
            return RC_InvalidArgument;
        }
    }
    return RC_Success;
}

RetCode CheckGyro(const char* check, const GyroPack& pack) {
    RetCode ret = RC_Success;
    for (int32_t i = 0; ret == RC_Success && i < PackCount(pack.dataArrayLen); ++i) {
        const GyroData& s = pack.data[i];
        const Field fields[] = {{"x", s.x}, {"y", s.y}, {"z", s.z}};
        ret = CheckFields(check, "gyroPack", i, fields, kMaxGyroRate);
    }
    return ret;
}

RetCode CheckOis(const char* check, const OisPack& pack) {
    RetCode ret = RC_Success;
    for (int32_t i = 0; ret == RC_Success && i < PackCount(pack.dataArrayLen); ++i) {
        const OISData_Interf& s = pack.data[i];
        const Field fields[] = {{"x", s.x}, {"y", s.y}};
        ret = CheckFields(check, "oisPack", i, fields, kMaxSampleMagnitude);
    }
    return ret;
}

RetCode CheckSat(const char* check, const SatDataPack& pack) {
    RetCode ret = RC_Success;
    for (int32_t i = 0; ret == RC_Success && i < PackCount(pack.dataArrayLen); ++i) {
        // Element by element through the packed record: the caller's array may sit anywhere.
        const SatMatrix& m = pack.data[i];
        const Field fields[] = {{"T[0]", m.T[0]}, {"T[1]", m.T[1]}, {"T[2]", m.T[2]},
                                {"T[3]", m.T[3]}, {"T[4]", m.T[4]}, {"T[5]", m.T[5]},
                                {"T[6]", m.T[6]}, {"T[7]", m.T[7]}, {"T[8]", m.T[8]}};
        ret = CheckFields(check, "satDataPack", i, fields, kMaxSampleMagnitude);
    }
    return ret;
}

// Only the points a frame's count covers (limited to its arrays) are used.
RetCode CheckFeatures(const char* check, const FeaturePack& pack) {
    RetCode ret = RC_Success;
    for (int64_t i = 0; ret == RC_Success && i < pack.frameCount; ++i) {
        const FeatureFrame& frame = pack.frames[i];
        for (int32_t k = 0; ret == RC_Success && k < FeaturePointCount(frame); ++k) {
            const Field fields[] = {{"coordA", frame.coordA[k]},
                                    {"coordB", frame.coordB[k]},
                                    {"coordC", frame.coordC[k]},
                                    {"coordD", frame.coordD[k]}};
            ret = CheckFields(check, "featurePack", i, fields, kMaxSampleMagnitude);
        }
    }
    return ret;
}

}  // namespace

RetCode CheckSampleValues(const char* check, const CalculateWarpInfoParam& p) {
    RetCode ret = RC_Success;
    if ((ret = CheckGyro(check, p.gyroPack)) != RC_Success ||
        (ret = CheckOis(check, p.oisPack)) != RC_Success ||
        (ret = CheckSat(check, p.satDataPack)) != RC_Success ||
        (ret = CheckFeatures(check, p.featurePack)) != RC_Success) {
        return ret;
    }
    return RC_Success;
}
