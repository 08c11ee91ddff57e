#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geometry/GridCell.h"

namespace {

TEST(GridCellTest, TruncatesInsideAndStopsJustOutsideTheGrid) {
    struct Case {
        float cell;
        int32_t expected;
    };
    const Case cases[] = {
        {0.0f, 0},           {2.9f, 2},    {-0.5f, 0},  // truncation towards zero
        {-1.0f, -1},         {-1e20f, -1}, {4.99f, 4},
        {5.0f, 5},           {1e20f, 5},   {std::numeric_limits<float>::infinity(), 5},
        {std::nanf(""), -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TruncatedCell(c.cell, 5), c.expected) << c.cell;
    }
    EXPECT_EQ(TruncatedCell(3.0f, 0), 0);  // an empty grid has no cell to land in
}

TEST(GridCellTest, BlendWeighsTheCornersByTheOppositeArea) {
    // A quarter step right and half a step down in the cell of column 1, row 2 (steps 4 x 2).
    const CellBlend blend = BlendInCell(5.0f, 5.0f, 1, 2, 4.0f, 2.0f);
    EXPECT_DOUBLE_EQ(blend.area, 8.0);
    EXPECT_DOUBLE_EQ(blend.Of(1.0, 0.0, 0.0, 0.0), 3.0 * 1.0 / 8.0);
    EXPECT_DOUBLE_EQ(blend.Of(0.0, 1.0, 0.0, 0.0), 1.0 * 1.0 / 8.0);
    EXPECT_DOUBLE_EQ(blend.Of(7.0, 7.0, 7.0, 7.0), 7.0);
}

}  // namespace
