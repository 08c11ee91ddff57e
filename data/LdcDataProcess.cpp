/*
 * InitialParam fills m_ldcTables through LoadDistTable, and GetData then scans that list for the
 * lens id carried in the query record, while DataConversion does no more than count a sample.
 */
#include "data/LdcDataProcess.h"

#include "common/base/Log.h"
#include "data/SharedRecordUtil.h"

int32_t LdcDataProcess::PushData(const SharedRecord& sample) {
    return PushChecked(sample, []() {});
}

int32_t LdcDataProcess::InitialParam(const SharedRecord& config) {
    const auto* ldcConfig = static_cast<const LdcConfig*>(config.get());
    if (ldcConfig == nullptr) {
        return 0;
    }
    for (const LdcTableEntry& entry : ldcConfig->tables) {
        // An entry that fails to load is passed over and the rest still load. The id joins both
        // keys: camKey 2 with lensType 1 gives 0x20001, or 131073.
        LoadDistTable(entry.LDCPath, MakeLensId(entry.camKey, entry.lensType), entry, m_ldcType);
    }
    return 0;
}

int32_t LdcDataProcess::CheckData(const SharedRecord& /*sample*/) {
    return 0;
}

int32_t LdcDataProcess::DataConversion(const SharedRecord& /*sample*/) {
    ++m_dataCount;
    return 0;
}

int32_t LdcDataProcess::GetData(uint32_t key, SharedRecord& result) {
    if (key != kLdcLookupKey) {
        return 1;
    }
    const auto* query = static_cast<const LdcStruct*>(result.get());
    if (query == nullptr) {
        return 1;
    }
    for (const LdcStruct& table : m_ldcTables) {
        if (table.lensId != query->lensId) {
            continue;
        }
        std::shared_ptr<LdcStruct> answer = MakeSharedRecord(table);
        if (answer != nullptr) {
            result = answer;
        }
        // When two tables share a lens id, the one loaded first answers.
        return 0;
    }
    return 0;
}
