// Abstract sensor data processor: buffers, converts and time-matches one kind of sample.
// Samples, configurations and lookup records travel as type-erased shared records; each
// processor knows the one record type of its data kind (see DataKinds.h for the mapping).
#pragma once

#include <cstdint>
#include <memory>

using SharedRecord = std::shared_ptr<void>;

class dataProcess {
  public:
    dataProcess() = default;
    virtual ~dataProcess() = default;
    dataProcess(const dataProcess&) = delete;
    dataProcess& operator=(const dataProcess&) = delete;

    // 0 when the sample was taken, 1 when CheckData rejected it.
    virtual int32_t PushData(const SharedRecord& sample) = 0;
    // Handed once per batch by the data manager; nothing to prepare for any processor.
    virtual int32_t PrepareData(const SharedRecord& batch);
    virtual int32_t InitialParam(const SharedRecord& config) = 0;
    // `result` holds the query on entry; on an answer it is replaced by a new record.
    // 0 for a matched value, 1 for the fallback or no answer.
    virtual int32_t GetData(uint32_t key, SharedRecord& result) = 0;
    // Non-zero rejects the sample.
    virtual int32_t CheckData(const SharedRecord& sample) = 0;
    virtual int32_t DataConversion(const SharedRecord& sample) = 0;

    int32_t DataCount() const { return m_dataCount; }

  protected:
    // The common push sequence: check, then `beforeConversion` (motion judgement, dump), then
    // conversion. Returns 1 when the check rejects the sample.
    template <typename BeforeConversion>
    int32_t PushChecked(const SharedRecord& sample, BeforeConversion&& beforeConversion) {
        if (CheckData(sample) != 0) {
            return 1;
        }
        beforeConversion();
        DataConversion(sample);
        return 0;
    }

    // Samples converted so far; never reset while the processor lives.
    int32_t m_dataCount = 0;
};
