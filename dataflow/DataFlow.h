// Sensor data manager: maps a data key to its processor and delivers staged configurations
// (once, at start) and sample batches (every frame) to it. Data of a key without a processor
// is dropped silently. Readers of processed data see it only as a SampleSource.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "data/DataKey.h"
#include "data/DataKinds.h"
#include "data/DataProcess.h"
#include "data/SampleSource.h"
#include "data/SharedRecordUtil.h"

struct PendingItem {
    DataKey dataKey = 0;
    std::vector<SharedRecord> samples;  // may be empty
    SharedRecord config;                // may be empty
};

class DataFlow final : public SampleSource {
  public:
    // Keeps the first processor registered under a key; a later one is released.
    void RegisterProcessor(const std::shared_ptr<dataProcess>& processor, DataKey dataKey);
    void StageItem(DataKey dataKey, std::vector<SharedRecord> samples, SharedRecord config);
    // InitialParam of each staged item's processor with the item's configuration.
    void DispatchConfigs();
    // Per staged item: PrepareData once, then PushData per sample in list order.
    void DispatchSamples();
    std::shared_ptr<dataProcess> FindProcessor(DataKey dataKey) const override;

    size_t PendingCount() const { return m_pendingCount; }

    // Stages one item of typed samples under their key.
    template <typename Sample>
    void StageSamples(const std::vector<std::shared_ptr<Sample>>& samples) {
        NextItem(SampleKind<Sample>::kKey).samples.assign(samples.begin(), samples.end());
    }

  private:
    // An empty item under `dataKey` at the end of the staged ones. Items are kept once made, so
    // their sample lists keep their capacity from frame to frame.
    PendingItem& NextItem(DataKey dataKey);
    // The processor under `dataKey` for a call made while the map holds it (no count taken).
    dataProcess* ProcessorOf(DataKey dataKey) const;
    // Releases the staged records; the items stay for reuse.
    void ClearPending();

    std::map<DataKey, std::shared_ptr<dataProcess>> m_processors;
    std::vector<PendingItem> m_pendingItems;  // the first m_pendingCount are staged
    size_t m_pendingCount = 0;
};
