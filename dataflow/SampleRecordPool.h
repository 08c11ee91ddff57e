// Shared records for one kind of sample, kept from frame to frame: a record that only the pool
// still holds takes the next frame's sample in place, so delivering a steady stream allocates
// nothing once the pool has grown to the largest batch.
#pragma once

#include <memory>
#include <vector>

#include "data/SharedRecordUtil.h"

template <typename Sample>
class SampleRecordPool {
  public:
    // Records holding copies of `samples`, in order. A sample whose record cannot be made is left
    // out. The list stays valid until the next call.
    const std::vector<std::shared_ptr<Sample>>& Fill(const std::vector<Sample>& samples) {
        m_filled.clear();
        if (m_records.size() < samples.size()) {
            m_records.resize(samples.size());
        }
        for (size_t i = 0; i < samples.size(); ++i) {
            std::shared_ptr<Sample>& record = m_records[i];
            if (record != nullptr && record.use_count() == 1) {
                *record = samples[i];
            } else {
                record = MakeSharedRecord(samples[i]);  // still held elsewhere, or never made
            }
            if (record != nullptr) {
                m_filled.push_back(record);
            }
        }
        return m_filled;
    }

  private:
    std::vector<std::shared_ptr<Sample>> m_records;
    std::vector<std::shared_ptr<Sample>> m_filled;
};
