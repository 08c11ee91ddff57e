/*
 * Queues items per data key and hands them to the processor registered under that key. Staging
 * fills the front of m_pendingItems; a dispatch walks that front in staging order, looks up each
 * key and then empties the queue. Configurations and samples share this one queue, so whichever
 * dispatch runs next consumes everything staged.
 */
#include "dataflow/DataFlow.h"

#include <utility>

void DataFlow::RegisterProcessor(const std::shared_ptr<dataProcess>& processor, DataKey dataKey) {
    if (processor == nullptr) {
        return;  // an empty slot would hide a later real processor
    }
    m_processors.emplace(dataKey, processor);
}

void DataFlow::StageItem(DataKey dataKey, std::vector<SharedRecord> samples, SharedRecord config) {
    PendingItem& item = NextItem(dataKey);
    item.samples = std::move(samples);
    item.config = std::move(config);
}

PendingItem& DataFlow::NextItem(DataKey dataKey) {
    // Grows only when every kept item is in use: after a frame of three items, a frame of two
    // reuses slots 0 and 1. Growth may move the items, so a returned reference holds only until
    // the next call.
    if (m_pendingCount == m_pendingItems.size()) {
        m_pendingItems.emplace_back();
    }
    PendingItem& item = m_pendingItems[m_pendingCount++];
    item.dataKey = dataKey;
    return item;
}

void DataFlow::ClearPending() {
    for (size_t k = 0; k < m_pendingCount; ++k) {
        m_pendingItems[k].samples.clear();
        m_pendingItems[k].config.reset();
    }
    m_pendingCount = 0;
}

void DataFlow::DispatchConfigs() {
    for (size_t k = 0; k < m_pendingCount; ++k) {
        const PendingItem& item = m_pendingItems[k];
        dataProcess* processor = ProcessorOf(item.dataKey);
        if (processor != nullptr) {
            processor->InitialParam(item.config);
        }
    }
    // Samples staged with a configuration are released here undelivered.
    ClearPending();
}

void DataFlow::DispatchSamples() {
    for (size_t k = 0; k < m_pendingCount; ++k) {
        const PendingItem& item = m_pendingItems[k];
        dataProcess* processor = ProcessorOf(item.dataKey);
        if (processor == nullptr) {
            continue;
        }
        // Runs even for an item without samples; items from StageSamples bring an empty config.
        processor->PrepareData(item.config);
        for (const SharedRecord& sample : item.samples) {
            processor->PushData(sample);
        }
    }
    ClearPending();
}

dataProcess* DataFlow::ProcessorOf(DataKey dataKey) const {
    auto found = m_processors.find(dataKey);
    return found == m_processors.end() ? nullptr : found->second.get();
}

// Shares ownership, so the caller's processor can outlive this object.
std::shared_ptr<dataProcess> DataFlow::FindProcessor(DataKey dataKey) const {
    auto found = m_processors.find(dataKey);
    return found == m_processors.end() ? nullptr : found->second;
}
