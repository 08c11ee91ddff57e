#include "data/FeatureDataProcess.h"

#include "data/TimeUnit.h"

namespace {

constexpr uint32_t kFeatureLookupKey = 0;
constexpr int32_t kMicrosecondLevel = 2;

}  // namespace

int32_t FeatureDataProcess::DataConversion(const SharedRecord& sample) {
    const auto& input = *static_cast<const FeatureDataInfo*>(sample.get());
    // Taken into 0..299 even if the count has wrapped negative.
    const int32_t index = ((m_dataCount % kFeatureRingSize) + kFeatureRingSize) % kFeatureRingSize;
    FeatureDataInfo& slot = m_ring[index];
    slot.reserved = input.reserved;
    // assign reuses the slot's storage once the ring has gone round.
    slot.featurePoints.assign(input.featurePoints.begin(), input.featurePoints.end());
    slot.timeStamp = TicksToMicrosSigned(static_cast<double>(input.timeStamp), input.timeLevel);
    slot.timeLevel = kMicrosecondLevel;
    ++m_dataCount;
    return 0;
}

int32_t FeatureDataProcess::GetData(uint32_t key, SharedRecord& result) {
    const auto* query = static_cast<const FeatureDataInfo*>(result.get());
    if (key != kFeatureLookupKey || query == nullptr) {
        return 1;
    }
    // The last equal slot is the answer, as if every match replaced the one before; an answer
    // that cannot be copied leaves the query.
    if (const FeatureDataInfo* match = LastMatch(query->timeStamp)) {
        AnswerWith(*match, result);
    }
    return 0;
}
