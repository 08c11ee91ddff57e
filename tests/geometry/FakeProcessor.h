// A stand-in sensor processor for frame tests: records the lookups it is asked and answers them
// with a function of the query.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "data/DataProcess.h"
#include "data/SharedRecordUtil.h"

template <typename Record>
class FakeProcessor : public dataProcess {
  public:
    // Returns the answer's status; may change the record; returning false leaves the query.
    using Answer = std::function<bool(Record&)>;

    explicit FakeProcessor(Answer answer) : m_answer(std::move(answer)) {}

    int32_t PushData(const SharedRecord&) override { return 0; }
    int32_t InitialParam(const SharedRecord&) override { return 0; }
    int32_t CheckData(const SharedRecord&) override { return 0; }
    int32_t DataConversion(const SharedRecord&) override { return 0; }

    int32_t GetData(uint32_t key, SharedRecord& result) override {
        keys.push_back(key);
        Record answer = *static_cast<const Record*>(result.get());
        queries.push_back(answer);
        if (!m_answer(answer)) {
            return 1;
        }
        result = MakeSharedRecord(answer);
        return 0;
    }

    std::vector<uint32_t> keys;
    std::vector<Record> queries;

  private:
    Answer m_answer;
};
