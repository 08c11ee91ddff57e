// Shared records for one kind of sample, kept from frame to frame: a record that only the pool
// still holds takes the next frame's sample in place, so delivering a steady stream allocates
// nothing once the pool has grown to the largest batch.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "data/SharedRecordUtil.h"

template <typename Sample>
class SampleRecordPool {
  public:
    // Records holding copies of `samples`, in order. A sample whose record cannot be made is left
    // out. The list stays valid until the next call.
    const std::vector<std::shared_ptr<Sample>>& Fill(const std::vector<Sample>& samples) {
        m_filled.clear();
        Resize(samples.size());
        bool allMade = true;
        for (size_t i = 0; i < samples.size(); ++i) {
            std::shared_ptr<Sample>& record = m_records[i];
            if (record != nullptr && record.use_count() == 1) {
                *record = samples[i];
            } else {
                record = MakeSharedRecord(samples[i]);  // still held elsewhere, or never made
            }
            allMade = allMade && record != nullptr;
        }
        if (allMade) {
            return m_records;  // the usual case: no second list, no extra reference counts
        }
        for (const std::shared_ptr<Sample>& record : m_records) {
            if (record != nullptr) {
                m_filled.push_back(record);
            }
        }
        return m_filled;
    }

  private:
    // One record slot per sample; the slots of a smaller batch wait in m_spare with their
    // records, so a batch that varies in size neither allocates nor drops records.
    void Resize(size_t count) {
        while (m_records.size() > count) {
            m_spare.push_back(std::move(m_records.back()));
            m_records.pop_back();
        }
        if (m_records.size() + m_spare.size() < count) {
            // A new largest batch: room for it in both lists at once, so that no later batch
            // grows either.
            m_records.reserve(count);
            m_spare.reserve(count);
        }
        while (m_records.size() < count) {
            if (m_spare.empty()) {
                m_records.emplace_back();
            } else {
                m_records.push_back(std::move(m_spare.back()));
                m_spare.pop_back();
            }
        }
    }

    std::vector<std::shared_ptr<Sample>> m_records;  // one per sample of the last batch
    std::vector<std::shared_ptr<Sample>> m_spare;
    std::vector<std::shared_ptr<Sample>> m_filled;  // the made records, when one was not
};
