// Lens distortion processor: loads one calibration table per camera lens at configuration and
// answers the table of a lens.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/DataProcess.h"
#include "data/LdcStruct.h"
#include "data/SensorConfig.h"

// Table kinds read as text (one decimal value per line); every other kind is a raw float table.
constexpr int32_t kLdcTypeText = 1;
constexpr int32_t kLdcTypeTextAlt = 3;
constexpr int32_t kLdcRawTableW = 1024;
constexpr int32_t kLdcRawTableH = 768;
constexpr uint32_t kLdcLookupKey = 1;

class LdcDataProcess : public dataProcess {
  public:
    explicit LdcDataProcess(int32_t ldcType) : m_ldcType(ldcType) {}
    ~LdcDataProcess() override = default;

    // Samples carry nothing for this processor; every push is counted.
    int32_t PushData(const SharedRecord& sample) override;
    // config: LdcConfig; loads one table per entry, in list order.
    int32_t InitialParam(const SharedRecord& config) override;
    // result: LdcStruct whose lensId is the query. Key other than kLdcLookupKey returns 1;
    // otherwise 0, with the result replaced only when a table of that lens exists.
    int32_t GetData(uint32_t key, SharedRecord& result) override;
    int32_t CheckData(const SharedRecord& sample) override;
    int32_t DataConversion(const SharedRecord& sample) override;

    // 0 when the table was loaded and appended; 1 (text) or 255 (raw) when it is missing.
    virtual int32_t LoadDistTable(const std::string& path, int32_t lensId,
                                  const LdcTableEntry& entry, int32_t type);

    const std::vector<LdcStruct>& Tables() const { return m_ldcTables; }

  private:
    int32_t LoadTextTable(const std::string& path, int32_t lensId, const LdcTableEntry& entry,
                          LdcStruct& table);
    int32_t LoadRawTable(const std::string& path, int32_t lensId, const LdcTableEntry& entry,
                         LdcStruct& table);

    int32_t m_ldcType = 0;
    std::vector<LdcStruct> m_ldcTables;
};
