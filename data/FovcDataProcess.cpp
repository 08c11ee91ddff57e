#include "data/FovcDataProcess.h"

#include "common/bounded/BoundedMemory.h"
#include "data/SensorDump.h"
#include "data/SharedRecordUtil.h"

int32_t FovcDataProcess::PushData(const SharedRecord& sample) {
    return PushChecked(sample, [this, &sample]() {
        save_fovc_data(*static_cast<const FovcInfo*>(sample.get()), m_dataCount, DataDumpSwitch(),
                       DumpPrefixText(m_dumpPrefix));
    });
}

int32_t FovcDataProcess::InitialParam(const SharedRecord& config) {
    const auto* fovcConfig = static_cast<const FovcConfig*>(config.get());
    if (fovcConfig != nullptr) {
        m_dumpPrefix = fovcConfig->m_dumpPrefix;
    }
    return 0;
}

// Every record is taken; only an empty sample pointer is refused.
int32_t FovcDataProcess::CheckData(const SharedRecord& sample) {
    return sample ? 0 : 1;
}

int32_t FovcDataProcess::DataConversion(const SharedRecord& sample) {
    FovcInfo& slot = m_fovcRing[m_dataCount % kFovcRingSize];
    const int32_t ret = memcpy_s(&slot, sizeof(slot), sample.get(), sizeof(FovcInfo));
    ++m_dataCount;
    return ret;
}

int32_t FovcDataProcess::GetData(uint32_t /*key*/, SharedRecord& result) {
    const auto* query = static_cast<const FovcInfo*>(result.get());
    if (query == nullptr || m_dataCount == 0) {
        return 1;
    }
    for (const FovcInfo& slot : m_fovcRing) {
        if (slot.timeStamp != query->timeStamp) {
            continue;
        }
        std::shared_ptr<FovcInfo> answer = MakeSharedRecord(slot);
        if (answer == nullptr) {
            return 1;
        }
        result = answer;
        return 0;
    }
    return 1;
}
