/*
 * Stores each matrix in a ring with its time converted to microseconds, then answers queries
 * through FirstMatch. A miss returns 1, and the newest entry is looked up just for the log line.
 */
#include "data/SatDataProcess.h"

#include "common/base/Log.h"
#include "common/bounded/BoundedMemory.h"
#include "data/RingIndex.h"
#include "data/TimeUnit.h"

int32_t SatDataProcess::DataConversion(const SharedRecord& sample) {
    SatDataStruct& slot = m_ring[m_dataCount % kSatRingSize];
    const int32_t ret = memcpy_s(&slot, sizeof(slot), sample.get(), sizeof(SatDataStruct));
    // Level 2 is already microseconds and divides by 1. At level 3 the divisor is 1000, so 5500
    // becomes 5.5, and a query must carry that same fraction to match.
    slot.timeStamp /= TicksPerSecond(slot.timeLevel - 2);  // microseconds, not truncated
    ++m_dataCount;
    return ret;
}

int32_t SatDataProcess::GetData(uint32_t /*key*/, SharedRecord& result) {
    const auto* query = static_cast<const SatDataStruct*>(result.get());
    if (query == nullptr) {
        return 1;
    }
    if (const SatDataStruct* match = FirstMatch(query->timeStamp)) {
        return AnswerWith(*match, result);
    }
    const int32_t newest = NewestRingSlot(m_dataCount, kSatRingSize);
    EIS_LOGD_IF(g_switch.log.dataCheck,
                "don't find match sat data: target timeStamp [%lf], newest satData timestamp [%lf]",
                query->timeStamp, m_ring[newest].timeStamp);
    return 1;
}
