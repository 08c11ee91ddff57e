// The CSV dumps of the frame records: frame timing and crop (with the calibration copy in
// nanoseconds), OIS centre, the output grid and the stabilisation matrix with its gate.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/FrameDump.h"
#include "tests/support/DumpWorkDir.h"

namespace {

constexpr const char* kPrefix = "d10_s2_20261223_120000";
// 27 x 35 = 945 points, one CSV row each.
constexpr int32_t kGridPoints = kWarpGridRows * kWarpGridCols;

std::string FileOf(const std::string& suffix) {
    return std::string(kPrefix) + "_video_eisv3_" + suffix;
}

// Source and output sizes differ, so most swapped columns show up in the expected row. The 1920 x
// 1080 source puts the centre at (960, 540), which the grid test relies on. The crop record must
// be allocated before it is filled, and copies of the frame share it.
frameInfo DumpedFrame() {
    frameInfo frame;
    frame.m_frameStruct.frameId = 7;
    frame.m_frameStruct.sensorId = 3;
    frame.m_frameStruct.frameTime = 1000001;
    frame.m_frameStruct.exposure_us = 10000;
    frame.m_cropInfo = std::make_shared<cropInfo>();
    CropStruct& crop = frame.m_cropInfo->cropData;
    crop = CropStruct{};
    crop.sensorfullWidth = 4000;
    crop.sensorfullHeight = 3000;
    crop.sensoroutWidth = 4000;
    crop.sensoroutHeight = 2250;
    crop.ipefullWidth = 4000;
    crop.ipefullHeight = 2250;
    crop.ipeoutWidth = 3840;
    crop.ipeoutHeight = 2160;
    crop.srcW = 1920;
    crop.srcH = 1080;
    crop.dstW = 1728;
    crop.dstH = 972;
    crop.zoomratio = 1.5f;
    return frame;
}

// A warp result of `points` grid points: warpX = i, warpY = -i, refX = 2i, refY = 3i, diff = 0.5.
void FillGrid(WarpResult& result, size_t points) {
    // Emptied first because the loop appends; the two difference lists are replaced whole by
    // assign.
    result.warpX.clear();
    result.warpY.clear();
    result.refX.clear();
    result.refY.clear();
    for (size_t i = 0; i < points; ++i) {
        const float v = static_cast<float>(i);
        result.warpX.push_back(v);
        result.warpY.push_back(-v);
        result.refX.push_back(2 * v);
        result.refY.push_back(3 * v);
    }
    result.diffX.assign(points, 0.5f);
    result.diffY.assign(points, -0.5f);
}

TEST(FrameDump, FrameRowsAndTheCalibrationCopyInNanoseconds) {
    DumpWorkDir dir;
    const frameInfo frame = DumpedFrame();
    // The second argument is the output counter: 0 writes the header and a row, 1 adds a row only.
    // One call feeds both the frame file and the calibration file.
    EXPECT_EQ(save_frame_data(frame, 0, 1, kPrefix), 0);
    EXPECT_EQ(save_frame_data(frame, 1, 1, kPrefix), 0);
    const std::string row =
        "7,1000001,10000,1.500000,3,4000.000000,2250.000000,3840.000000,2160.000000,1920.000000,"
        "1080.000000,1728.000000,972.000000,4000.000000,3000.000000,4000.000000,2250.000000";
    EXPECT_EQ(dir.Lines(FileOf("frame.csv")),
              (std::vector<std::string>{
                  "frame,frametime_us,exposure_us,zoomratio,sensorId,ipefullWidth,ipefullHeight,"
                  "ipeoutWidth,ipeoutHeight,eissrcWidth,eissrcHeight,eisdstWidth,eisdstHeight,"
                  "sensorfullWidth,sensorfullHeight,sensoroutWidth,sensoroutHeight",
                  row, row}));
    // The header says microseconds; the value is the frame time times 1000.
    EXPECT_EQ(
        dir.Lines(FileOf("frame_calibration.csv")),
        (std::vector<std::string>{"frame,frametime_us,exposure_us,zoomratio",
                                  "7,1000001000,10000,1.500000", "7,1000001000,10000,1.500000"}));
}

TEST(FrameDump, OisCentreOnlyForFramesWithOis) {
    DumpWorkDir dir;
    frameInfo frame = DumpedFrame();
    frame.m_centerOis.data = {0.25, -0.5};
    EXPECT_EQ(save_ois_center_data(frame, 0, 1, kPrefix), 0);
    // A frame without OIS is no error: the call returns 0 and does not even create the file,
    // although centre data is present.
    EXPECT_TRUE(dir.Files().empty());
    frame.oisFlag = 2;
    // The counter is 0 again because the skipped call wrote no header.
    EXPECT_EQ(save_ois_center_data(frame, 0, 1, kPrefix), 0);
    EXPECT_EQ(save_ois_center_data(frame, 1, 1, kPrefix), 0);
    EXPECT_EQ(dir.Lines(FileOf("ois_center.csv")),
              (std::vector<std::string>{"frameId,ois_x,ois_y", "7,0.250000,-0.500000",
                                        "7,0.250000,-0.500000"}));
}

TEST(FrameDump, GridOf27By35PointsGives945RowsPerOutputFrame) {
    DumpWorkDir dir;
    frameInfo frame = DumpedFrame();
    FillGrid(frame.m_warpResult, kGridPoints);
    EXPECT_EQ(save_grid_data(frame, 0, 1, kPrefix), 0);
    EXPECT_EQ(save_grid_data(frame, 1, 1, kPrefix), 0);
    const std::vector<std::string> lines = dir.Lines(FileOf("grid.csv"));
    ASSERT_EQ(lines.size(), 1u + 2u * kGridPoints);
    EXPECT_EQ(lines[0], "frame,time,warpX,warpY,refX,refY,diffX,diffY");
    // Positions relative to the source centre (960, 540); differences as they are.
    EXPECT_EQ(lines[1],
              "7,1000001,-960.000000,-540.000000,-960.000000,-540.000000,0.500000,-0.500000");
    EXPECT_EQ(lines[945],
              "7,1000001,-16.000000,-1484.000000,928.000000,2292.000000,0.500000,"
              "-0.500000");
    // The second frame's rows follow directly, without another header, and begin at point 0 again.
    EXPECT_EQ(lines[946], lines[1]);
}

TEST(FrameDump, GridRowsStopAtTheShortestList) {
    DumpWorkDir dir;
    frameInfo frame = DumpedFrame();
    FillGrid(frame.m_warpResult, kGridPoints);
    // One short list limits all columns: only points that have all six values are written.
    frame.m_warpResult.diffY.resize(10);
    EXPECT_EQ(save_grid_data(frame, 0, 1, kPrefix), 0);
    EXPECT_EQ(dir.Lines(FileOf("grid.csv")).size(), 1u + 10u);
    frame.m_warpResult = WarpResult{};  // a frame never warped: the header alone
    EXPECT_EQ(save_grid_data(frame, 0, 1, kPrefix), 0);
    // The file is appended to, not replaced: the header and 10 rows from the first call stay, and
    // the second call with counter 0 adds one more header line.
    EXPECT_EQ(dir.Lines(FileOf("grid.csv")).size(), 1u + 10u + 1u);
}

// The gate is delayNum - value17. The header is due when counter equals the gate, or 0 if the gate
// is negative, and a row is due from the gate on. GateMovedByValue17: 10 - 3 = 7, so counter 7
// writes both. NegativeGate: 2 - 5 = -3, so counter 0 already does.
struct StabMatrixCase {
    const char* name;
    int32_t ersFlag;
    int32_t delayNum;
    int32_t value17;
    int32_t counter;
    size_t matrixValues;
    bool header;
    bool row;
};

class StabMatrixDump : public ::testing::TestWithParam<StabMatrixCase> {};

TEST_P(StabMatrixDump, GateHeaderAndRow) {
    const StabMatrixCase& c = GetParam();
    DumpWorkDir dir;
    frameInfo frame = DumpedFrame();
    frame.ersFlag = c.ersFlag;
    for (size_t k = 0; k < c.matrixValues; ++k) {
        // Element k is k / 2, so nine values run from 0.0 to 4.0 and a swapped or missing element
        // is visible in the row.
        frame.m_warpResult.stabMatrix.push_back(0.5 * static_cast<double>(k));
    }
    AlgoInfo algoInfo{};
    algoInfo.delayNum = c.delayNum;
    algoInfo.reserved[0] = c.value17;
    // The result is 0 in each case, including those that write nothing or leave the row out.
    EXPECT_EQ(saveStabMatrix(frame, c.counter, algoInfo, 1, kPrefix), 0);
    std::vector<std::string> expected;
    if (c.header) {
        expected.push_back("frameId,H_0,H_1,H_2,H_3,H_4,H_5,H_6,H_7,H_8");
    }
    if (c.row) {
        expected.push_back(
            "7,0.000000,0.500000,1.000000,1.500000,2.000000,2.500000,3.000000,3.500000,4.000000");
    }
    EXPECT_EQ(dir.Lines(FileOf("stabMatrix.csv")), expected);
    // A closed gate must leave no file behind, not an empty one, which the line comparison alone
    // might not tell apart.
    EXPECT_EQ(dir.Files().size(), expected.empty() ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StabMatrixDump,
    ::testing::Values(
        // Without rolling-shutter correction nothing is written, not even the header.
        StabMatrixCase{"ErsOff", 0, 0, 0, 0, 9, false, false},
        StabMatrixCase{"NoDelayFirstFrame", 1, 0, 0, 0, 9, true, true},
        StabMatrixCase{"StillInTheDelayLine", 1, 10, 0, 9, 9, false, false},
        // The first frame out of the delay line carries the header, so no file starts without.
        StabMatrixCase{"FirstFrameOut", 1, 10, 0, 10, 9, true, true},
        StabMatrixCase{"LaterFrame", 1, 10, 0, 11, 9, false, true},
        StabMatrixCase{"GateMovedByValue17", 1, 10, 3, 7, 9, true, true},
        StabMatrixCase{"NegativeGate", 1, 2, 5, 0, 9, true, true},
        // A matrix that is not 3 x 3 leaves the row out, the header stays.
        StabMatrixCase{"IncompleteMatrix", 1, 0, 0, 0, 8, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
