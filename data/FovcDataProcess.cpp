/*
 * Stores focus records in a ring by plain memory copy and answers lookups by time with the first
 * match.
 */
#include "data/FovcDataProcess.h"

#include "common/bounded/BoundedMemory.h"

int32_t FovcDataProcess::DataConversion(const SharedRecord& sample) {
    // The 301st record goes back to slot 0 and replaces the oldest.
    FovcInfo& slot = m_ring[m_dataCount % kFovcRingSize];
    const int32_t ret = memcpy_s(&slot, sizeof(slot), sample.get(), sizeof(FovcInfo));
    ++m_dataCount;
    return ret;
}

int32_t FovcDataProcess::GetData(uint32_t /*key*/, SharedRecord& result) {
    const auto* query = static_cast<const FovcInfo*>(result.get());
    if (query == nullptr || m_dataCount == 0) {
        return 1;
    }
    const FovcInfo* match = FirstMatch(query->timeStamp);
    return match != nullptr ? AnswerWith(*match, result) : 1;
}
