/*
 * Turns raw angular rates into a ring of integrated angles and answers the angle at a requested
 * time. A push checks the sample, judges motion, optionally dumps it, then integrates it; those
 * steps edit the caller's sample in place. Integration and checking share the last accepted
 * sample, while the sample count picks the ring slot. Lookups interpolate between neighbouring
 * entries and otherwise fall back to the newest entry with return value 1.
 */
#include "data/GyroDataProcess.h"

#include <cmath>

#include "common/base/Log.h"
#include "data/DataStatus.h"
#include "data/RingIndex.h"
#include "data/SensorDump.h"
#include "data/SharedRecordUtil.h"
#include "data/TimeUnit.h"

namespace {

bool IsFiniteRate(const GyroSample& sample) {
    return std::isfinite(sample.gyroX) && std::isfinite(sample.gyroY) &&
           std::isfinite(sample.gyroZ);
}

}  // namespace

int32_t GyroDataProcess::NewestSlot() const {
    return NewestRingSlot(m_dataCount, kGyroRingSize);
}

// Judgement and dump run before the conversion, so both see the rates before any sign change or
// tripod zeroing, and the dump already carries the motion flags.
int32_t GyroDataProcess::PushData(const SharedRecord& sample) {
    return PushChecked(sample, [this, &sample]() {
        GyroSample& gyro = *static_cast<GyroSample*>(sample.get());
        MotionStatusJudge(gyro);
        const uint8_t dumpSwitch = DataDumpSwitch();
        if (dumpSwitch != 0) {  // the usual case skips the call
            save_gyro_data(gyro, m_dataCount, dumpSwitch, DumpPrefixText(m_dumpPrefix));
        }
    });
}

int32_t GyroDataProcess::InitialParam(const SharedRecord& config) {
    const auto* gyroConfig = static_cast<const GyroConfig*>(config.get());
    if (gyroConfig == nullptr) {
        EIS_LOGE("GyroDataProcess InitialParam: no configuration");
        return 1;
    }
    m_dumpPrefix = gyroConfig->m_dumpPrefix;
    m_cameraPosition = gyroConfig->cameraPosition;
    m_gyroSampleInterval = gyroConfig->sampleInterval;
    m_timeLevel = gyroConfig->timeLevel;
    m_motionConfig = gyroConfig->motion;
    EIS_LOGD_IF(g_switch.log.dataCheck,
                "GyroDataProcess InitialParam: cameraPosition [%d], gyroSampleInterval [%lf], "
                "timeLevel [%d]",
                m_cameraPosition, m_gyroSampleInterval, m_timeLevel);
    // Must come after the copies above: it divides the interval by the ticks per second of the
    // time level. Copying the configured interval afresh on each call keeps that division from
    // piling up.
    return InitMotionStatus();
}

int32_t GyroDataProcess::CheckData(const SharedRecord& sample) {
    const auto* gyro = static_cast<const GyroSample*>(sample.get());
    if (gyro == nullptr || !IsFiniteRate(*gyro)) {
        return 1;  // a non-finite rate would poison every later integrated angle
    }
    // The interval the conversion integrates over; for the first sample it is measured from 0.
    const double elapsed =
        SignedTickDiff(gyro->timeStamp, m_lastSample.timeStamp) / TicksPerSecond(gyro->timeLevel);
    if (!std::isfinite(elapsed)) {
        return 1;  // a corrupt time level: an infinite interval would poison every later angle
    }
    // A stored time of 0 stands for "no sample yet", so only the finite interval is required here.
    if (m_lastSample.timeStamp == 0) {
        return 0;
    }
    // Repeated or backward times are rejected, which keeps every later integration step positive.
    return elapsed > 0.0 ? 0 : 1;
}

int32_t GyroDataProcess::DataConversion(const SharedRecord& sample) {
    GyroSample& gyro = *static_cast<GyroSample*>(sample.get());
    if (m_cameraPosition == 1) {
        gyro.gyroY = -gyro.gyroY;
        gyro.gyroZ = -gyro.gyroZ;
    }
    // The zeroed rates take effect from the next sample on; this entry still integrates the
    // previous sample's rate. While the flag stays set, the angles then hold still.
    if (m_tripod.flag != 0) {
        gyro.gyroX = 0.0;
        gyro.gyroY = 0.0;
        gyro.gyroZ = 0.0;
    }
    const int32_t cur = m_dataCount % kGyroRingSize;
    // Has to be read before the count is advanced below, while it still names the previous entry.
    const GyroDataStruct& prev = m_gyroRing[NewestSlot()];
    const double dt =
        SignedTickDiff(gyro.timeStamp, m_lastSample.timeStamp) / TicksPerSecond(gyro.timeLevel);

    // The previous sample's rate holds over the interval up to this sample.
    GyroDataStruct& entry = m_gyroRing[cur];
    // With a previous angle of 0.10, a last rate of 0.5 and dt 0.002, the new angle is 0.101. For
    // the first sample the last rate is zero, so the long interval measured from 0 adds nothing.
    entry.x = std::fma(m_lastSample.gyroX, dt, prev.x);
    entry.y = std::fma(m_lastSample.gyroY, dt, prev.y);
    entry.z = std::fma(m_lastSample.gyroZ, dt, prev.z);
    entry.dataStatus = kDataStatusConverted;
    entry.timeStamp = TicksToMicrosSigned(static_cast<double>(gyro.timeStamp), gyro.timeLevel);
    entry.tripodFlag = gyro.tripodFlag;
    entry.handleStaticFlag = gyro.handleStaticFlag;
    entry.trotFlag = gyro.trotFlag;
    entry.panningFlag = gyro.panningFlag;
    entry.gyroStd = gyro.gyroStd;
    EIS_LOGD_IF(g_switch.log.dataCheck,
                "GyroDataProcess DataConversion: timeStamp [%llu], gyroX [%lf], gyroY [%lf], "
                "gyroZ [%lf]",
                static_cast<unsigned long long>(entry.timeStamp), entry.x, entry.y, entry.z);

    // Keeps the rates as flipped or zeroed above, and the time in its incoming unit, which the
    // next interval needs.
    m_lastSample = gyro;
    ++m_dataCount;
    return 0;
}

GyroDataStruct GyroDataProcess::Interpolate(int32_t lo, int32_t hi, int64_t t) const {
    const GyroDataStruct& a = m_gyroRing[lo];
    const GyroDataStruct& b = m_gyroRing[hi];
    // a.timeStamp <= t < b.timeStamp, so the unsigned differences are exact and non-negative.
    const double span = static_cast<double>(static_cast<uint64_t>(b.timeStamp) -
                                            static_cast<uint64_t>(a.timeStamp));
    // For entries at 1000 and 2000 and t = 1250 the weights are 0.75 and 0.25, so angles 0.2 and
    // 0.6 give 0.3.
    const float wLo = static_cast<float>(
        static_cast<double>(static_cast<uint64_t>(b.timeStamp) - static_cast<uint64_t>(t)) / span);
    const float wHi = static_cast<float>(
        static_cast<double>(static_cast<uint64_t>(t) - static_cast<uint64_t>(a.timeStamp)) / span);

    // Copying the earlier entry carries over its motion flags and gyroStd, which are not blended.
    GyroDataStruct out = a;
    out.x = a.x * wLo + b.x * wHi;
    out.y = a.y * wLo + b.y * wHi;
    out.z = a.z * wLo + b.z * wHi;
    out.dataStatus = a.dataStatus == b.dataStatus ? a.dataStatus : kDataStatusMixed;
    out.timeStamp = t;
    return out;
}

int32_t GyroDataProcess::GetData(uint32_t /*key*/, SharedRecord& result) {
    const auto* query = static_cast<const GyroDataStruct*>(result.get());
    if (query == nullptr) {
        return 1;
    }
    const int64_t t = query->timeStamp;
    // Starts at the last matched pair, so a query close in time to the previous one ends after few
    // steps; at worst the whole ring is walked once.
    for (int32_t i = 0; i < kGyroRingSize; ++i) {
        const int32_t lo = (m_matchIndex + i) % kGyroRingSize;
        const int32_t hi = (lo + 1) % kGyroRingSize;
        // The interval is half-open: a time equal to an entry's matches with that entry as the
        // lower end. The newest entry's own time has no later neighbour and goes to the fallback.
        if (m_gyroRing[lo].timeStamp > t || m_gyroRing[hi].timeStamp <= t) {
            continue;
        }
        if (!AnswerQuery(result, Interpolate(lo, hi, t))) {
            return 1;
        }
        m_matchIndex = lo;
        return 0;
    }

    const int32_t newest = NewestSlot();
    const GyroDataStruct& entry = m_gyroRing[newest];
    // Only angles and status are taken over; the motion flags and gyroStd stay zero, and the time
    // is the queried one, not the entry's.
    GyroDataStruct fallback;
    fallback.x = entry.x;
    fallback.y = entry.y;
    fallback.z = entry.z;
    fallback.dataStatus = entry.dataStatus;
    fallback.timeStamp = t;
    EIS_LOGD_IF(g_switch.log.dataCheck,
                "don't find match gyro data: timeStamp [%llu], use the newest! [index, timeStamp, "
                "xyz] [%d, %lld, %lf, %lf, %lf]",
                static_cast<unsigned long long>(t), newest, static_cast<long long>(entry.timeStamp),
                entry.x, entry.y, entry.z);
    AnswerQuery(result, fallback);
    return 1;
}
