// The query record kept for repeated lookups through one processor (a frame's per-row ones):
// filled in place lookup after lookup and handed to the processor as it is, so that a lookup
// neither copies nor reference-counts a shared record while nothing else holds it.
#pragma once

#include <cstdint>

#include "data/DataProcess.h"
#include "data/SharedRecordUtil.h"

template <typename Record>
class RowQuery {
  public:
    // The record to fill for the next lookup: the kept one while nobody else holds it, else a
    // new one (the other holders keep theirs); null when memory is out.
    Record* Next() {
        if (m_record == nullptr || m_record.use_count() != 1) {
            m_record = MakeSharedRecord(Record{});
        }
        return static_cast<Record*>(m_record.get());
    }
    // Asks `processor` with the record Next() gave. The answer, which is the query itself when
    // the processor left it, or null when the processor dropped the record.
    const Record* Ask(dataProcess& processor, uint32_t key) {
        processor.GetData(key, m_record);
        return static_cast<const Record*>(m_record.get());
    }

  private:
    SharedRecord m_record;
};
