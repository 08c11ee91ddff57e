// Writes what the replay got back, one row per CalculateWarpInfo call: results.csv (codes,
// timing, sample windows, matrices, corners, OIS advice) and grids.csv (the warp grid's points).
#pragma once

#include <cstdio>
#include <string>

#include "tools/replay/ReplaySession.h"

class ResultWriter {
  public:
    ResultWriter() = default;
    ~ResultWriter();
    ResultWriter(const ResultWriter&) = delete;
    ResultWriter& operator=(const ResultWriter&) = delete;

    // Creates both files in `dir` (which must exist) and writes their headers.
    bool Open(const std::string& dir, std::string& error);
    void Write(int call, const FrameOutcome& outcome);

  private:
    std::FILE* m_results = nullptr;
    std::FILE* m_grids = nullptr;
};

// Grid size of the library's warp grid: rows x columns of points, row by row.
constexpr int kGridRows = 27;
constexpr int kGridCols = 35;
