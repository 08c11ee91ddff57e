/*
 * Keeps a processor per data key and a list of staged items, and hands the items out when told to.
 * StageItem only appends; DispatchConfigs then passes on the configurations, DispatchSamples the
 * samples. Both go in staging order, skip items whose key has no processor and clear the list, so
 * processors have to be registered before a dispatch.
 */
#include "core/dataflow/DataFlow.h"

#include <utility>

void DataFlow::RegisterProcessor(const std::shared_ptr<dataProcess>& processor, DataKey dataKey) {
    if (processor == nullptr) {
        return;  // an empty slot would hide a later real processor
    }
    // The first processor under a key stays: emplace ignores a second one.
    m_processors.emplace(dataKey, processor);
}

void DataFlow::StageItem(DataKey dataKey, std::vector<SharedRecord> samples, SharedRecord config) {
    m_pendingItems.push_back(PendingItem{dataKey, std::move(samples), std::move(config)});
}

void DataFlow::DispatchConfigs() {
    for (const PendingItem& item : m_pendingItems) {
        std::shared_ptr<dataProcess> processor = FindProcessor(item.dataKey);
        if (processor != nullptr) {
            processor->InitialParam(item.config);
        }
    }
    m_pendingItems.clear();
}

void DataFlow::DispatchSamples() {
    for (const PendingItem& item : m_pendingItems) {
        std::shared_ptr<dataProcess> processor = FindProcessor(item.dataKey);
        if (processor == nullptr) {
            continue;
        }
        processor->PrepareData(item.config);
        for (const SharedRecord& sample : item.samples) {
            processor->PushData(sample);
        }
    }
    m_pendingItems.clear();
}

std::shared_ptr<dataProcess> DataFlow::FindProcessor(DataKey dataKey) const {
    auto found = m_processors.find(dataKey);
    return found == m_processors.end() ? nullptr : found->second;
}
