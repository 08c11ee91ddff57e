// The last guard on a frame's way out: a warp with NaN or infinity in it (a stream fed timestamps
// at the ends of their range turned a grid to NaN) is handed out as a frame without a valid warp.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "api/WarpResultFill.h"
#include "platform/AndroidLog.h"
#include "platform/TestSeams.h"

namespace {

using eis::platform::kLogError;
using eis::platform::testing::LogCapture;

// Each group of values is recognisable in the output: the warped grid has halves where the
// reference grid has whole numbers, and the matrices hold 0.5 and 0.25, so neither can be taken
// for the other or for the identity. These fractions are exact in binary, so narrowing them from
// double to float loses nothing.
OwnedSummary WarpedSummary() {
    OwnedSummary s;
    WarpResult& w = s.warpResult;
    w.frameId = 41;
    w.valid = 1;
    w.warpX = {1.5f, 2.5f, 3.5f};
    w.warpY = {4.5f, 5.5f, 6.5f};
    w.refX = {1.0f, 2.0f, 3.0f};
    w.refY = {4.0f, 5.0f, 6.0f};
    w.stabMatrix = std::vector<double>(9, 0.5);
    w.centerMatrix = std::vector<double>(9, 0.25);
    s.cornerDiff = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
    return s;
}

struct Written {
    std::vector<float> gridX, gridY, stab, align;
    std::vector<double> corners;
};

// Runs FillWarpResult on a zeroed result and reads back the three grid points that the summary
// holds. A grid that is left unwritten therefore reads as zeros.
Written Fill(const OwnedSummary& summary) {
    CalculateWarpInfoParam request{};
    CalculateWarpInfoResult result{};
    FillWarpResult(summary.View(), 0, request, 1, result);
    // Values are copied out of the packed record: no reference may bind to its fields.
    Written w;
    for (int i = 0; i < 3; ++i) {
        w.gridX.push_back(static_cast<float>(result.warpGrid.points[i][0]));
        w.gridY.push_back(static_cast<float>(result.warpGrid.points[i][1]));
    }
    for (int k = 0; k < 9; ++k) {
        w.stab.push_back(static_cast<float>(result.interStabMatrix[k]));
        w.align.push_back(static_cast<float>(result.interAlignMatrix[k]));
    }
    for (int k = 0; k < 8; ++k) {
        w.corners.push_back(static_cast<double>(result.warpCornersDiffList[k]));
    }
    return w;
}

const std::vector<float> kIdentity = {1, 0, 0, 0, 1, 0, 0, 0, 1};

TEST(FiniteResult, AFiniteWarpIsHandedOutAsItIs) {
    LogCapture capture;
    const Written w = Fill(WarpedSummary());
    EXPECT_EQ(w.gridX, (std::vector<float>{1.5f, 2.5f, 3.5f}));
    EXPECT_EQ(w.stab, std::vector<float>(9, 0.5f));
    // The four corner differences come out flattened as x, y pairs, so {1, 2}, {3, 4} and so on
    // become 1 to 8.
    EXPECT_EQ(w.corners, (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(capture.Texts(kLogError).empty());
}

// Guards against a finiteness test that is too strict, such as one with a magnitude limit. Had any
// of these values, warpY's included, counted as non-finite, gridX would hold the reference 1, 2, 3
// and the matrix would be the identity.
TEST(FiniteResult, TheLargestAndSmallestFloatsAreFinite) {
    OwnedSummary summary = WarpedSummary();
    const float largest = std::numeric_limits<float>::max();
    const float tiniest = std::numeric_limits<float>::denorm_min();
    summary.warpResult.warpX = {largest, -largest, tiniest};
    summary.warpResult.warpY = {-tiniest, 0.0f, -0.0f};
    const Written w = Fill(summary);
    EXPECT_EQ(w.gridX, (std::vector<float>{largest, -largest, tiniest}));
    EXPECT_EQ(w.stab, std::vector<float>(9, 0.5f));
}

// One bad value anywhere replaces the whole warp: even when just the last corner's y is infinite,
// the grid falls back to refX and refY, both matrices to the identity and the corners to zero.
TEST(FiniteResult, ANonFiniteWarpGoesOutUnwarpedWithOneLine) {
    const std::function<void(OwnedSummary&)> spoil[] = {
        [](OwnedSummary& s) { s.warpResult.warpY[1] = std::nanf(""); },
        [](OwnedSummary& s) { s.warpResult.warpX[2] = -INFINITY; },
        [](OwnedSummary& s) { s.warpResult.stabMatrix[4] = INFINITY; },
        [](OwnedSummary& s) { s.warpResult.centerMatrix[0] = std::nan(""); },
        [](OwnedSummary& s) { s.cornerDiff[3].y = -INFINITY; },
    };
    for (size_t c = 0; c < std::size(spoil); ++c) {
        SCOPED_TRACE(c);
        // A fresh summary and a fresh capture for each case keep the spoiled values from adding up
        // and make the single expected line that case's own.
        OwnedSummary summary = WarpedSummary();
        spoil[c](summary);
        LogCapture capture;
        const Written w = Fill(summary);
        EXPECT_EQ(w.gridX, (std::vector<float>{1.0f, 2.0f, 3.0f}));
        EXPECT_EQ(w.gridY, (std::vector<float>{4.0f, 5.0f, 6.0f}));
        EXPECT_EQ(w.stab, kIdentity);
        EXPECT_EQ(w.align, kIdentity);
        EXPECT_EQ(w.corners, std::vector<double>(8, 0.0));
        EXPECT_EQ(capture.Texts(kLogError),
                  std::vector<std::string>{"frame 41 has a non-finite warp, handed out unwarped"});
    }
}

// With valid at 0 the reference grid is the one to hand out, so there is nothing left to fall back
// on. One NaN in refX drops the whole grid, the finite points and all of refY included.
TEST(FiniteResult, ANonFiniteUnwarpedGridIsNotWritten) {
    OwnedSummary summary = WarpedSummary();
    summary.warpResult.valid = 0;
    summary.warpResult.refX[2] = std::nanf("");
    const Written w = Fill(summary);
    EXPECT_EQ(w.gridX, std::vector<float>(3, 0.0f));
    EXPECT_EQ(w.gridY, std::vector<float>(3, 0.0f));
}

}  // namespace
