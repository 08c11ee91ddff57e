// libFuzzer target: the lens distortion table loader, text and raw. The first bytes choose the
// table kind and its layout; the rest is the file (for a raw table, tiled over the file's length).
// A loaded table must be complete and hold only finite values; a refused one must leave nothing.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/LdcDataProcess.h"
#include "fuzz/InputFile.h"

namespace {

constexpr size_t kHeaderBytes = 8;
constexpr size_t kRawTableValues = static_cast<size_t>(kLdcRawTableW) * kLdcRawTableH;

const std::string& InputPath() {
    return InputFilePath("/tmp/eis_ldc_fuzz_XXXXXX");
}

int16_t ReadInt16(const uint8_t* bytes) {
    int16_t value = 0;
    std::memcpy(&value, bytes, sizeof(value));
    return value;
}

// Raw tables: a full file, or one short by a number of bytes the input chooses, filled with the
// body repeated (an empty body gives zeros).
std::vector<uint8_t> RawFile(uint8_t shortfall, const uint8_t* body, size_t bodySize) {
    size_t bytes = 2 * kRawTableValues * sizeof(float);
    bytes -= std::min<size_t>(bytes, static_cast<size_t>(shortfall) * 4099);
    std::vector<uint8_t> file(bytes, 0);
    size_t filled = std::min(bodySize, bytes);
    std::memcpy(file.data(), body, filled);
    while (filled > 0 && filled < bytes) {
        const size_t copy = std::min(filled, bytes - filled);
        std::memcpy(file.data() + filled, file.data(), copy);
        filled += copy;
    }
    return file;
}

void RequireSoundTable(const LdcStruct& table, bool text) {
    const size_t points = static_cast<size_t>(table.tableW) * static_cast<size_t>(table.tableH);
    const bool sized = table.tableX.size() == table.tableY.size() &&
                       (table.tableX.size() == points || (text && table.tableX.empty()));
    if (!sized) {
        std::abort();
    }
    for (size_t k = 0; k < table.tableX.size(); ++k) {
        if (!std::isfinite(table.tableX[k]) || !std::isfinite(table.tableY[k])) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kHeaderBytes) {
        return 0;
    }
    const bool text = (data[0] & 1) != 0;
    // Raw kinds are the even ones from 2 up; 1 and 3 are the two text kinds.
    const int32_t type = text ? ((data[0] & 2) ? kLdcTypeTextAlt : kLdcTypeText)
                              : 2 + 2 * static_cast<int32_t>(data[0] >> 1);
    LdcTableEntry entry;
    entry.ldcTableWidth = static_cast<int8_t>(data[1]);
    entry.ldcTableHeight = static_cast<int8_t>(data[2]);
    entry.ldcCaliWidth = ReadInt16(data + 3);
    entry.ldcCaliHeight = ReadInt16(data + 5);
    const uint8_t* body = data + kHeaderBytes;
    const size_t bodySize = size - kHeaderBytes;
    const std::vector<uint8_t> file =
        text ? std::vector<uint8_t>(body, body + bodySize) : RawFile(data[7], body, bodySize);
    if (!WriteInputFile(InputPath(), file.data(), file.size())) {
        return 0;
    }
    LdcDataProcess ldc(type);
    const int32_t ret = ldc.LoadDistTable(InputPath(), 1, entry, type);
    if ((ret == 0) != (ldc.Tables().size() == 1) || ldc.Tables().size() > 1) {
        std::abort();
    }
    if (ret == 0) {
        RequireSoundTable(ldc.Tables()[0], text);
    }
    return 0;
}
