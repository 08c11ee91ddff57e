/*
 * Writes each frame's outcome as CSV text. Open creates both files and writes headers whose column
 * order Write must repeat exactly, so a new column has to be changed in both places. Each call
 * gets a row in the results file, padded with empty fields on failure, while the grid file gets a
 * row only on success. The call number links the two.
 */
#include "tools/replay/ResultWriter.h"

#include <cstring>

namespace {

// The result record is byte-packed, so its arrays may sit at any address: each value is copied
// out byte-wise before it is read.
template <typename Value>
void WriteValues(std::FILE* file, const void* packed, int count) {
    const auto* bytes = static_cast<const unsigned char*>(packed);
    for (int i = 0; i < count; ++i) {
        Value value;
        // Copying into a local avoids an unaligned read through a typed pointer. Nine significant
        // digits are enough to read a float back exactly; the corner values are doubles and are
        // rounded to that length.
        std::memcpy(&value, bytes + i * sizeof(Value), sizeof(Value));
        std::fprintf(file, ",%.9g", static_cast<double>(value));
    }
}

void WriteNames(std::FILE* file, const char* stem, int count) {
    for (int i = 0; i < count; ++i) {
        std::fprintf(file, ",%s%d", stem, i);
    }
}

}  // namespace

ResultWriter::~ResultWriter() {
    if (m_results != nullptr) {
        std::fclose(m_results);
    }
    if (m_grids != nullptr) {
        std::fclose(m_grids);
    }
}

bool ResultWriter::Open(const std::string& dir, std::string& error) {
    m_results = std::fopen((dir + "/results.csv").c_str(), "w");
    m_grids = std::fopen((dir + "/grids.csv").c_str(), "w");
    // If just one file could be opened, its pointer stays set and the destructor closes it.
    if (m_results == nullptr || m_grids == nullptr) {
        error = "cannot write results.csv and grids.csv in " + dir;
        return false;
    }
    std::fprintf(m_results,
                 "call,frame_index,frame_timestamp_ns,window_code,code,code_name,call_us,"
                 "gyro_start_us,gyro_end_us,gyro_samples,ois_start_us,ois_end_us,ois_samples,"
                 "result_index,result_timestamp_ns,is_delay_filling,ois_mode,eva_orb_enable,"
                 "input_width,input_height,output_width,output_height,offset_width,"
                 "offset_height");
    WriteNames(m_results, "stab", 9);
    WriteNames(m_results, "align", 9);
    WriteNames(m_results, "corner", 8);
    std::fprintf(m_results, "\n");
    std::fprintf(m_grids, "call,result_index");
    // One x,y pair per grid point: 27 rows times 35 columns give 945 points, numbered row by row
    // from 0 to 944.
    for (int i = 0; i < kGridRows * kGridCols; ++i) {
        std::fprintf(m_grids, ",x%d,y%d", i, i);
    }
    std::fprintf(m_grids, "\n");
    return true;
}

void ResultWriter::Write(int call, const FrameOutcome& o) {
    const CalculateWarpInfoResult& r = o.result;
    const WarpGridBlock& g = r.warpGrid;
    const bool ok = o.windowCode == 0 && o.code == 0;
    // When the window query failed, CalculateWarpInfo was not called and its code is still 0, so
    // the printed name must come from windowCode or the row would read as a success.
    const uint32_t code = o.windowCode != 0 ? o.windowCode : o.code;
    std::fprintf(m_results, "%d,%d,%lld,%u,%u,%s,%.3f,%lld,%lld,%u,%lld,%lld,%u", call,
                 o.frameIndex, static_cast<long long>(o.frameTimestampNs), o.windowCode, o.code,
                 ReturnCodeName(code), o.callUs, static_cast<long long>(o.gyroWindow.start),
                 static_cast<long long>(o.gyroWindow.end), o.gyroCount,
                 static_cast<long long>(o.oisWindow.start), static_cast<long long>(o.oisWindow.end),
                 o.oisCount);
    if (!ok) {
        // No result record: the library writes nothing into it on failure.
        std::fprintf(m_results, ",,,,,,,,,,,");
        // Stands in for the two 9-value matrices and the 8 corner values, 9 + 9 + 8 = 26, so the
        // row keeps the header's width.
        std::fprintf(m_results, "%s\n", std::string(26, ',').c_str());
        return;
    }
    std::fprintf(m_results, ",%d,%lld,%d,%d,%u,%d,%d,%d,%d,%d,%d", r.resultIndex,
                 static_cast<long long>(r.resultTimeStamp), r.isDelayFilling, r.OisModeByEis,
                 r.evaOrbEnable, g.inputWidth, g.inputHeight, g.outputWidth, g.outputHeight,
                 g.offsetWidth, g.offsetHeight);
    WriteValues<float>(m_results, r.interStabMatrix, 9);
    WriteValues<float>(m_results, r.interAlignMatrix, 9);
    WriteValues<double>(m_results, r.warpCornersDiffList, 8);
    std::fprintf(m_results, "\n");
    std::fprintf(m_grids, "%d,%d", call, r.resultIndex);
    // Each point is two floats, hence 2 * 945 = 1890 values, written in stored order to fit the
    // x,y header.
    WriteValues<float>(m_grids, g.points, 2 * kGridRows * kGridCols);
    std::fprintf(m_grids, "\n");
}
