#include "data/SatDataProcess.h"

#include "common/base/Log.h"
#include "common/bounded/BoundedMemory.h"
#include "data/RingIndex.h"
#include "data/SensorDump.h"
#include "data/SharedRecordUtil.h"
#include "data/TimeUnit.h"

int32_t SatDataProcess::PushData(const SharedRecord& sample) {
    return PushChecked(sample, [this, &sample]() {
        save_sat_data(*static_cast<const SatDataStruct*>(sample.get()), m_dataCount,
                      DataDumpSwitch(), DumpPrefixText(m_dumpPrefix));
    });
}

int32_t SatDataProcess::InitialParam(const SharedRecord& config) {
    const auto* satConfig = static_cast<const SatConfig*>(config.get());
    if (satConfig != nullptr) {
        m_dumpPrefix = satConfig->m_dumpPrefix;
    }
    return 0;
}

// Every record is taken; only an empty sample pointer is refused.
int32_t SatDataProcess::CheckData(const SharedRecord& sample) {
    return sample ? 0 : 1;
}

int32_t SatDataProcess::DataConversion(const SharedRecord& sample) {
    SatDataStruct& slot = m_satRing[m_dataCount % kSatRingSize];
    const int32_t ret = memcpy_s(&slot, sizeof(slot), sample.get(), sizeof(SatDataStruct));
    slot.timeStamp /= TicksPerSecond(slot.timeLevel - 2);  // microseconds, not truncated
    ++m_dataCount;
    return ret;
}

int32_t SatDataProcess::GetData(uint32_t /*key*/, SharedRecord& result) {
    const auto* query = static_cast<const SatDataStruct*>(result.get());
    if (query == nullptr) {
        return 1;
    }
    for (const SatDataStruct& slot : m_satRing) {
        if (slot.timeStamp != query->timeStamp) {
            continue;
        }
        std::shared_ptr<SatDataStruct> answer = MakeSharedRecord(slot);
        if (answer == nullptr) {
            return 1;
        }
        result = answer;
        return 0;
    }
    const int32_t newest = NewestRingSlot(m_dataCount, kSatRingSize);
    EIS_LOGD_IF(g_switch.log.dataCheck,
                "don't find match sat data: target timeStamp [%lf], newest satData timestamp [%lf]",
                query->timeStamp, m_satRing[newest].timeStamp);
    return 1;
}
