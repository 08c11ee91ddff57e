/*
 * Walks the gyro, OIS, SAT and feature samples of a request and refuses the first value that is
 * not finite or too large. Small functions turn a sample into an array of named doubles, CheckEach
 * runs them over a pack, and CheckFields compares the values with the bound and logs the failure.
 * Feature frames have their own loop because each holds several points. The arrays are read
 * without a null test, so counts and pointers must have been checked before.
 */
#include "api/SampleValueCheck.h"

#include <array>
#include <cmath>

#include "common/base/Log.h"
#include "stream/PackCounts.h"

namespace {

// Values are widened to double so that one test and one log format serve the different sample
// types.
struct Field {
    const char* name;
    double value;
};

// The first field of sample `index` that is not finite or beyond `bound`, refused by name.
template <size_t N>
RetCode CheckFields(const char* check, const char* pack, int64_t index,
                    const std::array<Field, N>& fields, double bound) {
    for (const Field& f : fields) {
        // The finite test is needed for NaN, which is not greater than any bound. The bound itself
        // is allowed: a gyro rate of 1000.0 or -1000.0 passes, 1000.5 does not.
        if (!std::isfinite(f.value) || std::fabs(f.value) > bound) {
            EIS_LOGE_IN(check, "%s data[%lld].%s[%f] is not finite or beyond [%g]", pack,
                        static_cast<long long>(index), f.name, f.value, bound);
            return RC_InvalidArgument;
        }
    }
    return RC_Success;
}

// The fields `fieldsOf` names of each of the first `count` samples, in order.
template <typename Sample, typename FieldsOf>
RetCode CheckEach(const char* check, const char* pack, const Sample* data, int32_t count,
                  double bound, FieldsOf fieldsOf) {
    RetCode ret = RC_Success;
    // The result is part of the loop condition, so the walk ends at the first refusal. With a
    // count of zero data is not touched and may be null.
    for (int32_t i = 0; ret == RC_Success && i < count; ++i) {
        ret = CheckFields(check, pack, i, fieldsOf(data[i]), bound);
    }
    return ret;
}

// The timestamp is not among the fields, so this check says nothing about the order or range of
// sample times.
std::array<Field, 3> GyroFields(const GyroData& s) {
    return {{{"x", s.x}, {"y", s.y}, {"z", s.z}}};
}

// The integers rawX and rawY are left out; only the floating-point position can be NaN or
// infinite.
std::array<Field, 2> OisFields(const OISData_Interf& s) {
    return {{{"x", s.x}, {"y", s.y}}};
}

// Element by element through the packed record: the caller's array may sit anywhere.
std::array<Field, 9> SatFields(const SatMatrix& m) {
    return {{{"T[0]", m.T[0]},
             {"T[1]", m.T[1]},
             {"T[2]", m.T[2]},
             {"T[3]", m.T[3]},
             {"T[4]", m.T[4]},
             {"T[5]", m.T[5]},
             {"T[6]", m.T[6]},
             {"T[7]", m.T[7]},
             {"T[8]", m.T[8]}}};
}

// Only the points a frame's count covers (limited to its arrays) are used.
RetCode CheckFeatures(const char* check, const FeaturePack& pack) {
    RetCode ret = RC_Success;
    for (int64_t i = 0; ret == RC_Success && i < pack.frameCount; ++i) {
        const FeatureFrame& frame = pack.frames[i];
        // FeaturePointCount keeps k inside the frame's arrays even when the declared pointCount is
        // larger.
        for (int32_t k = 0; ret == RC_Success && k < FeaturePointCount(frame); ++k) {
            const std::array<Field, 4> fields = {{{"coordA", frame.coordA[k]},
                                                  {"coordB", frame.coordB[k]},
                                                  {"coordC", frame.coordC[k]},
                                                  {"coordD", frame.coordD[k]}}};
            // The index passed on is the frame's, so the error line names the frame and the
            // coordinate but not the point k.
            ret = CheckFields(check, "featurePack", i, fields, kMaxSampleMagnitude);
        }
    }
    return ret;
}

}  // namespace

RetCode CheckSampleValues(const char* check, const CalculateWarpInfoParam& p) {
    RetCode ret = RC_Success;
    // Each assignment is compared at once and || stops at the first failure, so ret holds that
    // failure's code and later packs are not read. Only the gyro pack has the tighter rate bound.
    if ((ret = CheckEach(check, "gyroPack", p.gyroPack.data, PackCount(p.gyroPack.dataArrayLen),
                         kMaxGyroRate, GyroFields)) != RC_Success ||
        (ret = CheckEach(check, "oisPack", p.oisPack.data, PackCount(p.oisPack.dataArrayLen),
                         kMaxSampleMagnitude, OisFields)) != RC_Success ||
        (ret = CheckEach(check, "satDataPack", p.satDataPack.data,
                         PackCount(p.satDataPack.dataArrayLen), kMaxSampleMagnitude, SatFields)) !=
            RC_Success ||
        (ret = CheckFeatures(check, p.featurePack)) != RC_Success) {
        return ret;
    }
    return RC_Success;
}
