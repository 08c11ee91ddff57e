#include "data/FeatureDataProcess.h"

#include "data/SensorDump.h"
#include "data/SharedRecordUtil.h"
#include "data/TimeUnit.h"

namespace {

constexpr uint32_t kFeatureLookupKey = 0;
constexpr int32_t kMicrosecondLevel = 2;

}  // namespace

int32_t FeatureDataProcess::PushData(const SharedRecord& sample) {
    return PushChecked(sample, [this, &sample]() {
        save_feature_data(*static_cast<const FeatureDataInfo*>(sample.get()), m_dataCount,
                          DataDumpSwitch(), DumpPrefixText(m_dumpPrefix));
    });
}

int32_t FeatureDataProcess::InitialParam(const SharedRecord& config) {
    const auto* featureConfig = static_cast<const FeatureConfig*>(config.get());
    if (featureConfig != nullptr) {
        m_dumpPrefix = featureConfig->m_dumpPrefix;
    }
    return 0;
}

// Every record is taken; only an empty sample pointer is refused.
int32_t FeatureDataProcess::CheckData(const SharedRecord& sample) {
    return sample ? 0 : 1;
}

int32_t FeatureDataProcess::DataConversion(const SharedRecord& sample) {
    const auto& input = *static_cast<const FeatureDataInfo*>(sample.get());
    // Taken into 0..299 even if the count has wrapped negative.
    const int32_t index = ((m_dataCount % kFeatureRingSize) + kFeatureRingSize) % kFeatureRingSize;
    FeatureDataInfo& slot = m_featureRing[index];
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
    // The last equal slot is the answer, as if every match replaced the one before.
    const FeatureDataInfo* match = nullptr;
    for (const FeatureDataInfo& slot : m_featureRing) {
        if (slot.timeStamp == query->timeStamp) {
            match = &slot;
        }
    }
    if (match != nullptr) {
        std::shared_ptr<FeatureDataInfo> answer = MakeSharedRecord(*match);
        if (answer != nullptr) {
            result = answer;
        }
    }
    return 0;
}
