#include "data/OisDataProcess.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "common/base/Log.h"
#include "data/DataStatus.h"
#include "data/RingIndex.h"
#include "data/SensorDump.h"
#include "data/SharedRecordUtil.h"
#include "data/TimeUnit.h"

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943299;
constexpr size_t kOisQueryValues = 3;

bool HasUsableValues(const OisInfo& sample) {
    if (sample.data.size() < 2) {
        return false;  // x and y are needed by every form and by the dump
    }
    return std::all_of(sample.data.begin(), sample.data.end(),
                       [](double v) { return std::isfinite(v); });
}

// The stored status of a ring entry sits in its timeLevel field.
int32_t StatusOf(const OisInfo& entry) {
    return entry.timeLevel;
}

double ValueOr0(const std::vector<double>& data, size_t index) {
    return index < data.size() ? data[index] : 0.0;
}

// The conversions read the delivered values of `sample` and write the stored ones of `entry`.
void ConvertRotation(const OisInfo& sample, const AxisTurn& turn, OisInfo& entry) {
    const double x = sample.data[0];
    const double y = sample.data[1];
    const float u = static_cast<float>(turn.cos * x - turn.sin * y);
    const float v = static_cast<float>(turn.sin * x + turn.cos * y);
    const float gainX = sample.translationGainX;
    const float gainY = sample.translationGainY;
    entry.data.assign({gainX * u, gainY * v, -gainX * u});
}

void ConvertShift(const OisInfo& sample, const AxisTurn& turn, OisInfo& entry) {
    const float gx = static_cast<float>(sample.translationGainX * sample.data[0]);
    const float gy = static_cast<float>(sample.translationGainY * sample.data[1]);
    entry.data.assign({turn.cos * gx - turn.sin * gy, turn.sin * gx + turn.cos * gy});
}

}  // namespace

const AxisTurn& OisDataProcess::TurnOf(float axisAngle) {
    // Every sample of a camera carries the same mounting angle: its cosine and sine are taken
    // once. The angle is compared by its bits, so -0 and a NaN get their own values too.
    uint32_t bits = 0;
    std::memcpy(&bits, &axisAngle, sizeof(bits));
    if (!m_turnValid || bits != m_turnAngleBits) {
        const double angle = static_cast<double>(axisAngle) * kRadiansPerDegree;
        m_turn.cos = std::cos(angle);
        m_turn.sin = std::sin(angle);
        m_turnAngleBits = bits;
        m_turnValid = true;
    }
    return m_turn;
}

int32_t OisDataProcess::NewestSlot() const {
    // After 1000 samples the remainder is 0, less 1 is -1, which wraps to slot 999.
    return NewestRingSlot(m_dataCount, kOisRingSize);
}

int32_t OisDataProcess::PushData(const SharedRecord& sample) {
    return PushChecked(sample, [this, &sample]() {
        const uint8_t dumpSwitch = DataDumpSwitch();
        if (dumpSwitch != 0) {  // the usual case skips the call
            save_ois_data(*static_cast<const OisInfo*>(sample.get()), m_dataCount, dumpSwitch,
                          DumpPrefixText(m_dumpPrefix));
        }
    });
}

int32_t OisDataProcess::InitialParam(const SharedRecord& config) {
    const auto* oisConfig = static_cast<const OisConfig*>(config.get());
    if (oisConfig == nullptr) {
        EIS_LOGE("OisDataProcess InitialParam: no configuration");
        return 1;
    }
    m_dumpPrefix = oisConfig->m_dumpPrefix;
    m_oisTimeGapMaxFactor = oisConfig->oisTimeGapMaxFactor;
    m_oisTimeGapMinFactor = oisConfig->oisTimeGapMinFactor;
    return 0;
}

int32_t OisDataProcess::CheckData(const SharedRecord& sample) {
    const auto* ois = static_cast<const OisInfo*>(sample.get());
    if (ois == nullptr || !HasUsableValues(*ois)) {
        return 1;  // a non-finite position would poison every interpolated value
    }
    if (m_lastTimeStamp == 0 || ois->sensorId != m_lastSensorId) {
        return 0;  // another sensor's sample is never stale against this one
    }
    const double elapsed =
        SignedTickDiff(ois->timeStamp, m_lastTimeStamp) / TicksPerSecond(ois->timeLevel);
    return elapsed > 0.0 ? 0 : 1;
}

int32_t OisDataProcess::DataConversion(const SharedRecord& sample) {
    const OisInfo& ois = *static_cast<const OisInfo*>(sample.get());
    OisInfo& entry = m_oisRing[m_dataCount % kOisRingSize];
    static_cast<OisSampleHead&>(entry) = ois;
    if (ois.oisMode == kOisModeRotation) {
        ConvertRotation(ois, TurnOf(ois.oisAxisAngle), entry);
    } else if (ois.oisMode == kOisModeShift) {
        ConvertShift(ois, TurnOf(ois.oisAxisAngle), entry);
    } else {
        entry.data = ois.data;
    }
    entry.timeLevel = kDataStatusConverted;
    entry.timeStamp = TicksToMicrosUnsigned(static_cast<double>(ois.timeStamp), ois.timeLevel);
    EIS_LOGD_IF(g_switch.log.dataCheck,
                "OisDataProcess DataConversion: timeStamp [%llu], data_0 [%lf], data_1 [%lf], "
                "data_2 [%lf]",
                static_cast<unsigned long long>(entry.timeStamp), ValueOr0(entry.data, 0),
                ValueOr0(entry.data, 1), ValueOr0(entry.data, 2));
    m_lastTimeStamp = ois.timeStamp;
    m_lastSensorId = ois.sensorId;
    ++m_dataCount;
    return 0;
}

// Expects a query time at or after slot lo and before slot hi. Returns false when the pair holds
// nothing of the queried sensor, which lets GetData go on searching.
bool OisDataProcess::AnswerFromBracket(int32_t lo, int32_t hi, OisDataStruct& answer) const {
    const OisInfo& a = m_oisRing[lo];
    const OisInfo& b = m_oisRing[hi];
    const uint32_t s = answer.sensorId;
    if (a.sensorId != b.sensorId) {
        // Across a change of sensor the queried sensor's own sample is taken as it is.
        if (b.sensorId == s) {
            answer.data = b.data;
            return true;
        }
        if (a.sensorId == s) {
            answer.data = a.data;
            return true;
        }
        return false;
    }
    if (a.sensorId != s) {
        return false;
    }
    const uint64_t t = answer.timeStamp;
    // GetData's range test makes this at least 1, so the divisions below cannot be by zero.
    const double span = static_cast<double>(b.timeStamp - a.timeStamp);
    // The nearer sample weighs more. For times 1000 and 2000 and a query at 1250, wHi is 0.25 and
    // wLo 0.75, so values 4 and 8 give 5.
    const float wHi = static_cast<float>(static_cast<double>(t - a.timeStamp) / span);
    const float wLo = static_cast<float>(static_cast<double>(b.timeStamp - t) / span);
    // Shift-form entries hold two values, so the third keeps the 0.0 set by GetData.
    const size_t count = std::min({answer.data.size(), a.data.size(), b.data.size()});
    for (size_t k = 0; k < count; ++k) {
        answer.data[k] = a.data[k] * wLo + b.data[k] * wHi;
    }
    answer.dataStatus = StatusOf(a) == StatusOf(b) ? StatusOf(a) : kDataStatusMixed;
    return true;
}

// Serves a time that no pair encloses, such as one at or after the newest sample. The newest
// values are handed over without interpolation, and only if they belong to the queried sensor.
bool OisDataProcess::AnswerFromNewest(OisDataStruct& answer) const {
    if (m_dataCount == 0) {
        return false;  // an unwritten slot is no sample of any sensor
    }
    const int32_t newest = NewestSlot();
    const OisInfo& entry = m_oisRing[newest];
    if (entry.sensorId != answer.sensorId) {
        return false;
    }
    answer.data = entry.data;
    // Written on behalf of the query operation.
    EIS_LOGD_IF_IN(
        g_switch.log.dataCheck, "GetData",
        "don't find match ois data: timeStamp [%llu] sensorId [%d] diffTime[%d], use the "
        "newest![index, timeStamp, xyz] [%d, %lld, %lf, %lf, %lf]",
        static_cast<unsigned long long>(answer.timeStamp), static_cast<int>(answer.sensorId),
        static_cast<int>(static_cast<int64_t>(answer.timeStamp - entry.timeStamp)), newest,
        static_cast<long long>(entry.timeStamp), ValueOr0(entry.data, 0), ValueOr0(entry.data, 1),
        ValueOr0(entry.data, 2));
    return true;
}

int32_t OisDataProcess::GetData(uint32_t /*key*/, SharedRecord& result) {
    const auto* query = static_cast<const OisDataStruct*>(result.get());
    if (query == nullptr) {
        return 0;
    }
    // The answer is built in a member record whose list keeps its capacity between lookups (it
    // trades lists with the query record when handing the answer over).
    OisDataStruct& answer = m_answer;
    answer.sensorId = query->sensorId;
    answer.timeStamp = query->timeStamp;
    answer.data.assign(kOisQueryValues, 0.0);
    answer.dataStatus = kDataStatusEmpty;

    const uint64_t t = answer.timeStamp;
    for (int32_t i = 0; i < kOisRingSize; ++i) {
        const int32_t lo = (m_matchIndex + i) % kOisRingSize;
        const int32_t hi = (lo + 1) % kOisRingSize;
        if (m_oisRing[lo].timeStamp > t || t >= m_oisRing[hi].timeStamp) {
            continue;
        }
        if (!AnswerFromBracket(lo, hi, answer)) {
            continue;
        }
        if (HandOverAnswer(result, answer)) {
            m_matchIndex = lo;
        }
        return 0;
    }
    if (AnswerFromNewest(answer)) {
        HandOverAnswer(result, answer);
    }
    return 0;
}
