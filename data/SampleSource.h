// Where processed sensor data is read from: the processor of a data kind and typed lookups
// through it. The frame geometry reads samples through this and nothing else; the data manager
// (dataflow/DataFlow.h), which also stages and dispatches the incoming samples, implements it.
#pragma once

#include <cstdint>
#include <memory>

#include "data/DataKey.h"
#include "data/DataKinds.h"
#include "data/DataProcess.h"
#include "data/SharedRecordUtil.h"

class SampleSource {
  public:
    virtual ~SampleSource() = default;

    // The processor registered under `dataKey`, or empty.
    virtual std::shared_ptr<dataProcess> FindProcessor(DataKey dataKey) const = 0;

    // Asks the processor of the record's kind with `record` as the query; the answer replaces
    // `record`. Returns the processor's 0/1, or 1 when no processor handles the kind.
    template <typename Record>
    int32_t FetchData(uint32_t key, Record& record) const {
        std::shared_ptr<dataProcess> processor = FindProcessor(LookupKind<Record>::kKey);
        if (processor == nullptr) {
            return 1;
        }
        return FetchRecord(*processor, key, record);
    }

  protected:
    SampleSource() = default;
    SampleSource(const SampleSource&) = default;
    SampleSource& operator=(const SampleSource&) = default;
    SampleSource(SampleSource&&) = default;
    SampleSource& operator=(SampleSource&&) = default;
};
