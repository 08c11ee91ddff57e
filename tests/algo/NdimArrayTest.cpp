/*
 * Checks an array class for its results, its ownership state and the exact text it prints when a
 * call fails. Most behaviours are rows of one table: a lambda builds an array while standard
 * output is captured, and one parameterised body then compares text, shape, ownership and
 * elements. Behaviours that need several calls on the same object, such as writing through a view
 * or looking at a moved-from array, have their own tests after the table. Failures are expected to
 * end in a defined result plus a message, so the printed text is part of what is checked.
 */
#include "algo/NdimArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using Array = kolm::NdimArray<double>;

// rows x cols array whose element (i, j) is 10 i + j, so every element names its place.
Array Numbered(int32_t rows, int32_t cols) {
    Array a(rows, cols);
    for (int32_t i = 0; i < rows; ++i) {
        for (int32_t j = 0; j < cols; ++j) {
            // The values stay distinct only up to 10 columns: with 11, elements (0, 10) and (1, 0)
            // would both be 10.
            a(i, j) = 10.0 * i + j;
        }
    }
    return a;
}

// Copies the block in storage order, row after row: Numbered(2, 2) gives 0, 1, 10, 11. An empty
// array has a null data pointer, so it returns before any pointer arithmetic.
std::vector<double> Elements(const Array& a) {
    if (a.isEmpty()) {
        return {};
    }
    return std::vector<double>(a.data(), a.data() + a.size());
}

struct EdgeCase {
    const char* name;
    // Deferred in a function so that the array is built, and any message printed, inside the
    // capture of the test body.
    std::function<Array()> run;
    int32_t rows;
    int32_t cols;
    std::vector<double> elements;  // block order; empty means "not checked"
    std::string printed;           // exact standard output
};

// gtest finds this overload by argument-dependent lookup and shows the case name in failures
// instead of a dump of the struct's bytes.
void PrintTo(const EdgeCase& c, std::ostream* os) {
    *os << c.name;
}

class NdimArrayEdgeCase : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(NdimArrayEdgeCase, ShapeElementsAndPrintedText) {
    const EdgeCase& c = GetParam();
    ::testing::internal::CaptureStdout();
    Array result = c.run();
    // Ending the capture before the first expectation keeps gtest's own failure output out of the
    // compared text.
    std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, c.printed);
    EXPECT_EQ(result.rows(), c.rows);
    EXPECT_EQ(result.cols(), c.cols);
    EXPECT_EQ(result.size(), static_cast<uint32_t>(c.rows * c.cols));
    // A failed or zero-sized construction collapses to 0 x 0, whatever was asked for: Array(0, 5)
    // must report 0 columns, hold no block and own nothing.
    if (c.rows * c.cols == 0) {
        EXPECT_TRUE(result.isEmpty());
        EXPECT_EQ(result.data(), nullptr);
        EXPECT_FALSE(result.isOwned());
    } else {
        EXPECT_TRUE(result.isOwned());
    }
    if (!c.elements.empty()) {
        EXPECT_EQ(Elements(result), c.elements);
    }
}

const char kNewFail0[] = "NdimArray new fail. mSize=0\n";

// Expected block of rows first to last - 1 of Numbered(22, 3); (16, 22) runs from 160 to 212.
std::vector<double> RowsOf22x3(int32_t first, int32_t last) {
    std::vector<double> v;
    for (int32_t i = first; i < last; ++i) {
        for (int32_t j = 0; j < 3; ++j) {
            v.push_back(10.0 * i + j);
        }
    }
    return v;
}

const EdgeCase kEdgeCases[] = {
    {"ConstructZeroRows", [] { return Array(0, 5); }, 0, 0, {}, kNewFail0},
    {"ConstructNegative", [] { return Array(-2, 3); }, 0, 0, {}, "NdimArray new fail. mSize=-6\n"},
    {"CopyOfEmpty",
     [] {
         Array e;
         return Array(e);
     },
     0,
     0,
     {},
     "NdimArray copy data fail. ret=34\n"},
    {"ZerosOfNothing",
     [] { return Array::zeros(0, 3); },
     0,
     0,
     {},
     std::string(kNewFail0) + "NdimArray copy data fail. ret=34\n"},
    {"Zeros", [] { return Array::zeros(2, 2); }, 2, 2, {0, 0, 0, 0}, ""},
    {"FromList",
     [] {
         // Braces select the list constructor and give a 1 x 3 row, whereas parentheses, as in
         // Array(0, 5), give a shape.
         return Array{3.0, 1.0, 2.0};
     },
     1,
     3,
     {3, 1, 2},
     ""},
    {"FromEmptyList", [] { return Array(std::initializer_list<double>{}); }, 0, 0, {}, kNewFail0},
    {"CopyOfView",
     [] {
         static double triple[3] = {1, 2, 3};
         Array view = Array::view(triple, {3, 1});
         // The view only borrows triple, but copying it allocates, so the result passes the
         // ownership check of the test body.
         return Array(view);
     },
     3,
     1,
     {1, 2, 3},
     ""},
    {"AppendEmptyAnd22x1Axis0",
     [] { return Array::append(Array(), Numbered(22, 1), 0); },
     1,
     22,
     {0,   10,  20,  30,  40,  50,  60,  70,  80,  90,  100,
      110, 120, 130, 140, 150, 160, 170, 180, 190, 200, 210},
     ""},
    {"AppendAxis2",
     [] {
         return Array::append(Array{1, 2, 3}, Array{4, 5, 6}, 2);
     },
     1,
     6,
     {1, 2, 3, 4, 5, 6},
     ""},
    {"AppendAxis2TwoRows",
     [] { return Array::append(Numbered(2, 2), Numbered(2, 1), 2); },
     2,
     3,
     {0, 1, 0, 10, 11, 10},
     ""},
    {"AppendAxis1",
     [] {
         // Axis 1 puts the second operand below the first. The elements come out in the same order
         // as along axis 2, so only the shape, 2 x 3 against 1 x 6, tells the two cases apart.
         return Array::append(Array{1, 2, 3}, Array{4, 5, 6}, 1);
     },
     2,
     3,
     {1, 2, 3, 4, 5, 6},
     ""},
    {"AppendAxis1ColsDiffer",
     [] { return Array::append(Numbered(1, 3), Numbered(1, 2), 1); },
     0,
     0,
     {},
     std::string("row append fail cols1 != cols2\n") + kNewFail0},
    {"AppendAxis2RowsDiffer",
     [] { return Array::append(Numbered(1, 3), Numbered(2, 3), 2); },
     0,
     0,
     {},
     std::string("row append fail rows1 != rows2\n") + kNewFail0},
    {"AppendUnknownAxis",
     [] { return Array::append(Numbered(1, 3), Numbered(1, 3), 3); },
     0,
     0,
     {},
     kNewFail0},
    {"ColumnStackThreeRows",
     [] {
         return Array::column_stack({Array{1, 2}, Array{3, 4}, Array{5, 6}});
     },
     1,
     6,
     {1, 2, 3, 4, 5, 6},
     ""},
    {"ColumnStackLeadingEmpty",
     [] {
         // An empty operand is skipped without a message instead of counting as a row mismatch.
         return Array::column_stack({Array(), Numbered(2, 1)});
     },
     2,
     1,
     {0, 10},
     ""},
    {"ColumnStackRowsDiffer",
     [] {
         // Stacking 3 rows onto 2 fails and the result equals the second operand, not the first.
         // The single message shows that the 4-row operand is not compared after that.
         return Array::column_stack({Numbered(2, 2), Numbered(3, 1), Numbered(4, 1)});
     },
     3,
     1,
     {0, 10, 20},
     "column_stack fail. the list row is not same."},
    {"ColumnStackNothing",
     [] {
         return Array::column_stack({Array(), Array()});
     },
     0,
     0,
     {},
     kNewFail0},
    {"RowStack",
     [] {
         return Array::row_stack({Numbered(1, 2), Numbered(2, 2)});
     },
     3,
     2,
     {0, 1, 0, 1, 10, 11},
     ""},
    {"RowStackColsDiffer",
     [] {
         return Array::row_stack({Numbered(1, 2), Numbered(1, 3)});
     },
     1,
     3,
     {0, 1, 2},
     "row_stack fail. the list clos is not same."},
    {"DotTwoColumns",
     [] {
         // Two 3 x 1 columns do not chain as matrices; they are taken as vectors of equal length
         // and give the 1 x 1 inner product 0 + 20 + 60 = 80.
         return Array::dot(Numbered(3, 1), Array{1, 2, 3}.transpose());
     },
     1,
     1,
     {0 * 1 + 10 * 2 + 20 * 3},
     ""},
    {"Dot8x3By3x1",
     [] {
         // Row i gives 10i - (10i + 1) + 2(10i + 2) = 20i + 3, from 3 in row 0 to 143 in row 7.
         return Array::dot(Numbered(8, 3), Array{1, -1, 2}.transpose());
     },
     8,
     1,
     {0 - 1 + 4, 10 - 11 + 24, 20 - 21 + 44, 30 - 31 + 64, 40 - 41 + 84, 50 - 51 + 104,
      60 - 61 + 124, 70 - 71 + 144},
     ""},
    {"DotMatrices",
     [] { return Array::dot(Numbered(2, 3), Numbered(3, 2)); },
     2,
     2,
     {0 * 0 + 1 * 10 + 2 * 20, 0 * 1 + 1 * 11 + 2 * 21, 10 * 0 + 11 * 10 + 12 * 20,
      10 * 1 + 11 * 11 + 12 * 21},
     ""},
    {"DotShapesInvalid",
     [] { return Array::dot(Numbered(2, 3), Numbered(2, 3)); },
     0,
     0,
     {},
     "the input is invalid, can not dot.\n"},
    {"DotEmpty",
     [] { return Array::dot(Array(), Numbered(2, 3)); },
     0,
     0,
     {},
     std::string("get dot fail. Array is null. \n") + kNewFail0},
    {"SliceLastSixRows",
     [] {
         return Numbered(22, 3).slice({16, 22, 1}, {0, 3, 1});
     },
     6, 3, RowsOf22x3(16, 22), ""},
    {"SliceSwappedEnds",
     [] {
         // A start above the end is swapped, so {8, 0, 1} selects rows 0 to 7 just as {0, 8, 1}
         // would.
         return Numbered(22, 3).slice({8, 0, 1}, {0, 3, 1});
     },
     8, 3, RowsOf22x3(0, 8), ""},
    {"SliceNegativeEnds",
     [] {
         // Negative ends have the dimension added: row -6 becomes 16, columns -3 and -1 become 0
         // and 2, and the end stays exclusive.
         return Numbered(22, 3).slice({-6, 22, 1}, {-3, -1, 1});
     },
     6,
     2,
     {160, 161, 170, 171, 180, 181, 190, 191, 200, 201, 210, 211},
     ""},
    {"SliceStepRoundsUp",
     [] {
         // Five columns in steps of 2 give ceil(5 / 2) = 3 columns: 0, 2 and 4.
         return Numbered(1, 7).slice({0, 1, 1}, {0, 5, 2});
     },
     1,
     3,
     {0, 2, 4},
     ""},
    {"SliceZeroStep",
     [] {
         return Numbered(2, 2).slice({0, 2, 0}, {0, 2, 1});
     },
     0,
     0,
     {},
     kNewFail0},
    {"SliceOfEmpty",
     [] {
         return Array().slice({0, 1, 1}, {0, 1, 1});
     },
     0,
     0,
     {},
     "get call fail. Array is null. \n"},
    {"AddShapesDiffer",
     [] { return Numbered(2, 2) + Numbered(2, 3); },
     2,
     2,
     {0, 1, 10, 11},
     "Array operator+ dimensions do not match."},
    {"Add",
     [] {
         return Numbered(1, 3) + Array{1, 1, 1};
     },
     1,
     3,
     {1, 2, 3},
     ""},
    {"AddToEmpty",
     [] { return Array() + Numbered(1, 1); },
     0,
     0,
     {},
     "NdimArray copy data fail. ret=34\nget add1 fail. Array is null. \n"},
    {"ScaleEmpty",
     [] { return Array() * 2.0; },
     0,
     0,
     {},
     "NdimArray copy data fail. ret=34\nget multi fail. Array is null. \n"},
    {"Scale", [] { return Numbered(1, 3) * -2.0; }, 1, 3, {0, -2, -4}, ""},
    {"Transpose", [] { return Numbered(2, 3).transpose(); }, 3, 2, {0, 10, 1, 11, 2, 12}, ""},
    {"TransposeEmpty",
     [] { return Array().transpose(); },
     0,
     0,
     {},
     std::string("get transpose fail. Array is null. \n") + kNewFail0},
    {"RenewToNothing",
     [] {
         Array a = Numbered(2, 2);
         a.renewArray({0, 4});
         return a;
     },
     0,
     0,
     {},
     "NdimArray renewArray fail. mSize=0\n"},
    {"ResizeFastToNothing",
     [] {
         Array a = Numbered(2, 2);
         // Two messages are expected, first the one renewArray prints and then that of resizeFast,
         // which finds no block left to clear.
         a.resizeFast({1, 0});
         return a;
     },
     0,
     0,
     {},
     "NdimArray renewArray fail. mSize=0\nget resizeFast fail. Array is null. \n"},
    {"ResizeFastZeroes",
     [] {
         Array a = Numbered(2, 2);
         // The old values 0, 1, 10 and 11 are not carried over; the resized block reads as zeros.
         a.resizeFast({1, 3});
         return a;
     },
     1,
     3,
     {0, 0, 0},
     ""},
    {"FillEmpty",
     [] {
         Array a;
         a.fill(3.0);
         return a;
     },
     0,
     0,
     {},
     "get fill fail. Array is null. \n"},
};

INSTANTIATE_TEST_SUITE_P(Table, NdimArrayEdgeCase, ::testing::ValuesIn(kEdgeCases),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) {
                             // gtest accepts only letters, digits and underscores here and needs
                             // unique names, so a new table row must keep to that.
                             return std::string(info.param.name);
                         });

TEST(NdimArray, NegativeIndexesCountFromTheEnd) {
    Array a = Numbered(3, 4);
    EXPECT_EQ(a(2, -1), 23.0);
    EXPECT_EQ(a(-1, 0), 20.0);
    EXPECT_EQ(a(-3, -4), 0.0);
}

TEST(NdimArray, AccessOnEmptyUsesTheSpareElement) {
    Array empty;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(empty(0, 0), -1.0);
    // On an empty array the indexes are ignored and the reference leads to one spare element,
    // initially -1. The value written through (5, 7) is therefore read back through (1, 1) and
    // through the const overload.
    empty(5, 7) = 4.5;
    EXPECT_EQ(empty(1, 1), 4.5);
    const Array& constEmpty = empty;
    EXPECT_EQ(constEmpty(0, 0), 4.5);
    std::string printed = ::testing::internal::GetCapturedStdout();
    std::string line = "get call fail. Array is null. \n";
    EXPECT_EQ(printed, line + line + line + line);
    EXPECT_TRUE(empty.isEmpty());
}

TEST(NdimArray, PosGuardsEachIndexAndFallsBackToFirstElement) {
    Array a = Numbered(3, 4);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(a.pos(-2, 3), 13.0);
    EXPECT_EQ(a.pos(3, 1), 0.0);
    // Column -4 of 4 is refused here, although operator() resolves it to column 0; a resolved
    // index would have returned 10.
    EXPECT_EQ(a.pos(1, -4), 0.0);
    // Both indexes are bad and both messages appear, so the column is still checked after the row
    // has failed.
    EXPECT_EQ(a.pos(-5, 9), 0.0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "pos fail . inRowIndex is greater than array rows\n"
              "pos fail . inColIndex is greater than array cols\n"
              "pos fail . inRowIndex is greater than array rows\n"
              "pos fail . inColIndex is greater than array cols\n");
}

TEST(NdimArray, RowPointersStayInsideTheBlock) {
    Array a = Numbered(3, 2);
    EXPECT_EQ(*a.cbegin(2), 20.0);
    EXPECT_EQ(a.cend(2) - a.cbegin(2), 2);
    *a.begin(1) = 99.0;
    EXPECT_EQ(a(1, 0), 99.0);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(a.begin(3), a.data());
    EXPECT_EQ(a.begin(-1), a.data());
    EXPECT_EQ(a.cbegin(3), a.data());
    // For a bad row cbegin and cend both return the start of the block, so a loop between them
    // runs zero times.
    EXPECT_EQ(a.cend(3), a.data());
    Array empty;
    EXPECT_EQ(empty.cbegin(0), nullptr);
    EXPECT_EQ(empty.cend(0), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "begin fail . inRow is greater than array rows\n"
              "begin fail . inRow is greater than array rows\n"
              "cbegin fail . inRow is greater than array rows\n"
              "cend fail . inRow is greater than array rows\n"
              "get cbegin fail. Array is null. \n"
              "get cend fail. Array is null. \n");
}

TEST(NdimArray, ViewSharesMemoryAndCopiesOwn) {
    double triple[3] = {1.0, 2.0, 3.0};
    Array view = Array::view(triple, {3, 1});
    EXPECT_FALSE(view.isOwned());
    view(1, 0) = 7.0;
    EXPECT_EQ(triple[1], 7.0);
    Array copy(view);
    EXPECT_TRUE(copy.isOwned());
    copy(0, 0) = -5.0;
    EXPECT_EQ(triple[0], 1.0);
    Array assigned;
    // Assigning from a view copies its elements, so the target does not become a second view of
    // triple.
    assigned = view;
    EXPECT_TRUE(assigned.isOwned());
    EXPECT_NE(assigned.data(), triple);
}

TEST(NdimArray, AssignmentFromTemporaryMovesTheBlock) {
    Array source = Numbered(2, 2);
    // Taken before the move: finding the same address in target afterwards proves that the block
    // changed hands without a copy.
    const double* block = source.data();
    Array target = Numbered(5, 5);
    target = std::move(source);
    EXPECT_EQ(target.data(), block);
    EXPECT_EQ(target.rows(), 2);
    EXPECT_TRUE(target.isOwned());
    EXPECT_TRUE(source.isEmpty());  // NOLINT(bugprone-use-after-move): moved-from state is defined
    EXPECT_EQ(source.rows(), 0);
    EXPECT_FALSE(source.isOwned());
}

TEST(NdimArray, Reductions) {
    Array path{0, 2, 1, 3, 3, 1};
    // Only strict turns at inner places count: 2 is a peak and 1 a valley, while the plateau 3, 3
    // is neither.
    EXPECT_EQ(path.countExtrema(), 2);
    EXPECT_EQ((Array{1, 2}).countExtrema(), 0);
    EXPECT_EQ((Array{3, 1, 3, 1, 3}).countExtrema(), 3);
    EXPECT_EQ(path.max(), 3.0);
    EXPECT_EQ(path.min(), 0.0);
    double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN comes first on purpose: a search that starts from the first element and compares would
    // keep NaN, as comparisons with it are false.
    Array withNan{nan, 4.0, nan, -2.0};
    EXPECT_EQ(withNan.max(), 4.0);
    EXPECT_EQ(withNan.min(), -2.0);
}

TEST(NdimArray, InnerProductUsesFourInterleavedSums) {
    // Summed in order the ones are absorbed by 1e20 and cancelled with it (result 0); in four
    // interleaved partial sums 1e20 and -1e20 share one sum and three ones survive.
    Array a{1, 1, 1, 1, 1e20, 0, 0, 0, -1e20, 0, 0, 0};
    Array ones = Array::zeros(1, 12);
    ones.fill(1.0);
    // Element i goes to sum i mod 4. Sum 0 gets 1, 1e20 and -1e20 and ends at 0, as its 1 is lost
    // in rounding; the other three sums keep 1 each.
    Array d = Array::dot(a, ones);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d(0, 0), 3.0);
    const double three[3] = {1.0, 2.0, 3.0};
    // Three elements are fewer than one group of four, so this exercises the remainder: 1 + 4 + 9
    // = 14.
    EXPECT_EQ(Array::product(three, three + 3, three), 14.0);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(Array::product(nullptr, nullptr, three), 0.0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "get product fail. Array is null. \n");
}

TEST(NdimArray, IntegerArrays) {
    kolm::NdimArray<int32_t> a{1, 2, 3};
    kolm::NdimArray<int32_t> doubled = a * 2;
    EXPECT_EQ(doubled(0, 2), 6);
    // 1 * 2 + 2 * 4 + 3 * 6 = 28.
    EXPECT_EQ(kolm::NdimArray<int32_t>::dot(a, doubled)(0, 0), 28);
    kolm::NdimArray<int32_t> empty;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(empty(0, 0), -1);
    ::testing::internal::GetCapturedStdout();
}

}  // namespace
