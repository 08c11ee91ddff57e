// The processors whose records are looked up by exact frame time (FOVC, spatial alignment,
// feature points): a ring of records, slot m_dataCount mod Size written next; the stream's dump
// prefix from the configuration record; every accepted sample dumped by `Dump` before conversion.
#pragma once

#include <array>
#include <cstdint>

#include "data/DataProcess.h"
#include "data/DumpPrefix.h"
#include "data/SensorDump.h"
#include "data/SharedRecordUtil.h"

template <typename Record, typename Config, int32_t Size,
          int32_t (*Dump)(const Record&, int32_t, uint8_t, const char*)>
class TimeMatchedProcess : public dataProcess {
  public:
    // sample: Record.
    int32_t PushData(const SharedRecord& sample) override {
        return PushChecked(sample, [this, &sample]() {
            Dump(*static_cast<const Record*>(sample.get()), m_dataCount, DataDumpSwitch(),
                 DumpPrefixText(m_dumpPrefix));
        });
    }
    // config: Config, whose dump prefix is kept; nothing else to take.
    int32_t InitialParam(const SharedRecord& config) override {
        const auto* typed = static_cast<const Config*>(config.get());
        if (typed != nullptr) {
            m_dumpPrefix = typed->m_dumpPrefix;
        }
        return 0;
    }
    // Every record is taken; only an empty sample pointer is refused.
    int32_t CheckData(const SharedRecord& sample) override { return sample ? 0 : 1; }

  protected:
    using TimeStamp = decltype(Record::timeStamp);

    // The first (lowest) slot whose time equals `time`, or nullptr.
    const Record* FirstMatch(TimeStamp time) const {
        for (const Record& slot : m_ring) {
            if (slot.timeStamp == time) {
                return &slot;
            }
        }
        return nullptr;
    }
    // The last (highest) slot whose time equals `time`, or nullptr.
    const Record* LastMatch(TimeStamp time) const {
        const Record* match = nullptr;
        for (const Record& slot : m_ring) {
            if (slot.timeStamp == time) {
                match = &slot;
            }
        }
        return match;
    }
    // Replaces `result` by a shared copy of `match`: 0, or 1 (result kept) when out of memory.
    static int32_t AnswerWith(const Record& match, SharedRecord& result) {
        std::shared_ptr<Record> answer = MakeSharedRecord(match);
        if (answer == nullptr) {
            return 1;
        }
        result = answer;
        return 0;
    }

    DumpPrefix m_dumpPrefix;
    std::array<Record, Size> m_ring{};
};
