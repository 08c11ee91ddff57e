#include <gtest/gtest.h>

#include <limits>

#include "geometry/RowBlend.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct BlendCase {
    const char* what;
    float row;
    size_t count;
    RowClamp clamp;
    size_t lower;
    size_t upper;
    double lowerWeight;
    double upperWeight;
};

// Rows inside, beyond and below a list of five records, and rows no grid yields; weights chosen
// exact in both precisions, so one table serves both.
const BlendCase kCases[] = {
    {"inside", 2.25f, 5, RowClamp::kIndices, 2, 3, 0.75, 0.25},
    {"inside, row clamped", 2.25f, 5, RowClamp::kRow, 2, 3, 0.75, 0.25},
    {"on the last record", 4.0f, 5, RowClamp::kIndices, 4, 4, 1.0, 0.0},
    {"beyond the end: the end record with itself", 4.5f, 5, RowClamp::kIndices, 4, 4, 0.5, 0.5},
    {"beyond the end: the end record whole", 4.5f, 5, RowClamp::kRow, 4, 4, 1.0, 0.0},
    {"below the start: the first record with itself", -0.25f, 5, RowClamp::kIndices, 0, 0, 0.25,
     0.75},
    {"below the start: the first record whole", -0.25f, 5, RowClamp::kRow, 0, 1, 1.0, 0.0},
    {"far beyond the end", 1.0e30f, 5, RowClamp::kRow, 4, 4, 1.0, 0.0},
    {"NaN takes the first record", kNaN, 5, RowClamp::kIndices, 0, 1, 1.0, 0.0},
    {"NaN, row clamped", kNaN, 5, RowClamp::kRow, 0, 1, 1.0, 0.0},
    {"+inf takes the last record", kInf, 5, RowClamp::kIndices, 4, 4, 1.0, 0.0},
    {"-inf takes the first record", -kInf, 5, RowClamp::kIndices, 0, 1, 1.0, 0.0},
    {"a single record", 0.5f, 1, RowClamp::kIndices, 0, 0, 0.5, 0.5},
    {"an empty list reads nothing beyond index 0", 3.0f, 0, RowClamp::kIndices, 0, 0, 1.0, 0.0},
};

TEST(RowBlendTest, IndicesAndWeightsAtEveryKindOfRow) {
    for (const BlendCase& c : kCases) {
        for (const WeightPrecision precision :
             {WeightPrecision::kSingle, WeightPrecision::kDouble}) {
            const RowBlend blend = BlendRows(c.row, c.count, c.clamp, precision);
            SCOPED_TRACE(c.what);
            EXPECT_EQ(blend.lower, c.lower);
            EXPECT_EQ(blend.upper, c.upper);
            EXPECT_EQ(blend.lowerWeight, c.lowerWeight);
            EXPECT_EQ(blend.upperWeight, c.upperWeight);
        }
    }
}

// At row 0.1 the lower weight 1 - 0.1 is not a float: the single-precision weight is rounded to
// one, the double one is the exact complement of the upper weight.
TEST(RowBlendTest, WeightPrecisionDecidesTheLowerWeightsRounding) {
    const float row = 0.1f;
    const RowBlend single = BlendRows(row, 5, RowClamp::kRow, WeightPrecision::kSingle);
    const RowBlend exact = BlendRows(row, 5, RowClamp::kRow, WeightPrecision::kDouble);
    EXPECT_EQ(single.lowerWeight, static_cast<double>(1.0f - row));
    EXPECT_EQ(exact.lowerWeight, 1.0 - static_cast<double>(row));
    EXPECT_NE(single.lowerWeight, exact.lowerWeight);
    EXPECT_EQ(single.upperWeight, static_cast<double>(row));
    EXPECT_EQ(exact.upperWeight, static_cast<double>(row));
    EXPECT_EQ(exact.Mix(2.0, 6.0), 2.0 * (1.0 - static_cast<double>(row)) + 6.0 * row);
}

}  // namespace
