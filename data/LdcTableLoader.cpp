// Reading of the lens distortion calibration files: text tables (one decimal value per line,
// x and y of each column in turn, row by row) and raw float tables (1024 x 768 x values, then
// as many y values).
#include <cmath>
#include <cstdio>
#include <new>

#include "common/base/Log.h"
#include "common/file/RegularFile.h"
#include "data/LdcDataProcess.h"

namespace {

constexpr size_t kRawTableValues = static_cast<size_t>(kLdcRawTableW) * kLdcRawTableH;
// A text table larger than a raw one is no calibration table.
constexpr int64_t kMaxTextTableValues = 2 * static_cast<int64_t>(kRawTableValues);
constexpr float kInvRawWidth = 0.0009765625f;   // 2^-10
constexpr float kInvRawHeight = 0.0013020834f;  // 1 / 768 as stored
// The operation the loader's lines name, whichever helper writes them.
constexpr char kLoadOperation[] = "LoadDistTable";

bool IsTextType(int32_t type) {
    return type == kLdcTypeText || type == kLdcTypeTextAlt;
}

// Number of values a text table of this layout holds, or 0 for an unusable layout.
int64_t TextTableValues(const LdcTableEntry& entry) {
    const int64_t w = entry.ldcTableWidth;
    const int64_t h = entry.ldcTableHeight;
    if (w < 2 || h < 2 || 2 * w * h > kMaxTextTableValues) {
        return 0;
    }
    return 2 * w * h;
}

// Distributes the value at file position `index` of a width-`w`, height-`h` table: the border
// rows and the first and last column are dropped, x values go to tableX and y values to tableY.
void KeepInterior(LdcStruct& table, int64_t index, float value, int64_t w, int64_t h) {
    const int64_t rowValues = 2 * w;
    const int64_t row = index / rowValues;
    const int64_t column = (index % rowValues) / 2;
    if (row == 0 || row == h - 1 || column == 0 || column == w - 1) {
        return;
    }
    (index % 2 == 0 ? table.tableX : table.tableY).push_back(value);
}

// Reads every value of the file into the table; false for a non-numeric or non-finite value,
// more values than the layout holds, a read error, or a partly filled table.
bool ReadTextValues(FILE* file, const LdcTableEntry& entry, int64_t expected, LdcStruct& table) {
    int64_t count = 0;
    float value = 0.0f;
    int rc = 0;
    while ((rc = std::fscanf(file, "%f", &value)) == 1) {
        if (!std::isfinite(value) || count == expected) {
            return false;
        }
        KeepInterior(table, count, value, entry.ldcTableWidth, entry.ldcTableHeight);
        ++count;
    }
    if (rc != EOF || std::ferror(file) != 0) {
        return false;
    }
    // An empty file is a loaded, empty table.
    return count == 0 || count == expected;
}

bool ReadRawFloats(FILE* file, std::vector<float>& values) {
    values.resize(kRawTableValues);
    return std::fread(values.data(), sizeof(float), kRawTableValues, file) == kRawTableValues;
}

// Scales every raw value in place to the calibration size (value * size * inverse extent, in
// that order of rounding); false when a value is, or becomes, NaN or infinite.
bool ScaleRawValues(std::vector<float>& values, float size, float inverseExtent) {
    bool finite = true;
    for (float& value : values) {
        value = value * size * inverseExtent;
        finite = finite && std::isfinite(value);
    }
    return finite;
}

int32_t MissingRawTable(const std::string& path, int32_t lensId) {
    EIS_LOGW_IN(kLoadOperation,
                "Warning: H calibrationTable open failed! Fail path %s, LensId %u\n", path.c_str(),
                static_cast<unsigned>(lensId));
    return 255;
}

}  // namespace

// The table readers write their lines on behalf of the loading operation.
int32_t LdcDataProcess::LoadDistTable(const std::string& path, int32_t lensId,
                                      const LdcTableEntry& entry, int32_t type) {
    LdcStruct table;
    const int32_t ret = IsTextType(type) ? LoadTextTable(path, lensId, entry, table)
                                         : LoadRawTable(path, lensId, entry, table);
    if (ret != 0) {
        return ret;
    }
    table.ldcCaliWidth = entry.ldcCaliWidth;
    table.ldcCaliHeight = entry.ldcCaliHeight;
    table.lensId = lensId;
    m_ldcTables.push_back(std::move(table));
    return 0;
}

int32_t LdcDataProcess::LoadTextTable(const std::string& path, int32_t lensId,
                                      const LdcTableEntry& entry, LdcStruct& table) {
    eis::FileHandle file = eis::OpenRegularFile(path.c_str());
    const int64_t expected = TextTableValues(entry);
    if (file == nullptr || expected == 0 || !ReadTextValues(file.get(), entry, expected, table)) {
        EIS_LOGW_IN(kLoadOperation,
                    "Warning: calibrationTable open failed! Fail path %s, LensId %u\n",
                    path.c_str(), static_cast<unsigned>(lensId));
        return 1;
    }
    table.tableW = entry.ldcTableWidth - 2;
    table.tableH = entry.ldcTableHeight - 2;
    return 0;
}

int32_t LdcDataProcess::LoadRawTable(const std::string& path, int32_t lensId,
                                     const LdcTableEntry& entry, LdcStruct& table) {
    eis::FileHandle file = eis::OpenRegularFile(path.c_str());
    if (file == nullptr) {
        return MissingRawTable(path, lensId);
    }
    if (!ReadRawFloats(file.get(), table.tableX) || !ReadRawFloats(file.get(), table.tableY)) {
        EIS_LOGE_IN(kLoadOperation, "fread length error!");
        return 255;
    }
    if (!ScaleRawValues(table.tableX, static_cast<float>(entry.ldcCaliWidth), kInvRawWidth) ||
        !ScaleRawValues(table.tableY, static_cast<float>(entry.ldcCaliHeight), kInvRawHeight)) {
        // A table that would put NaN or infinity into the warp is no table at all.
        return MissingRawTable(path, lensId);
    }
    table.tableW = kLdcRawTableW;
    table.tableH = kLdcRawTableH;
    return 0;
}
