// The row-block products of the reduced back end against the plain column-wise products, on row
// patterns that exercise every way a block is cut: runs of one-entry rows (turning dense when a
// corner row joins them, split at the row limit), dense rows up to four columns, empty rows, and a
// block that ends when a fifth column arrives; by A's columns and by other positions of them; and
// the four-row (AVX2) kernels against the two-row ones, bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <random>
#include <vector>

#include "qpsolver/src/CscOps.h"
#include "qpsolver/src/RowBlocks.h"
#include "tests/qpsolver/QuadsOff.h"
#include "tests/support/QpProblem.h"

namespace eis::qp::testing {
namespace {

using Rows = std::vector<std::vector<c_int>>;  // the columns of each row

struct Pattern {
    const char* name;
    c_int cols;
    Rows rows;
};

void PrintTo(const Pattern& p, std::ostream* os) {
    *os << p.name;
}

Rows PathLike(c_int frames) {
    Rows rows;
    for (c_int f = 0; f < frames; ++f) {
        for (c_int axis = 0; axis < 3; ++axis) {
            rows.push_back({axis * frames + f});
        }
        for (int k = 0; k < 19; ++k) {
            rows.push_back({f, frames + f, 2 * frames + f});
        }
    }
    rows.push_back({0});
    rows.push_back({frames - 1});
    return rows;
}

Rows Singles(c_int count, c_int cols) {
    Rows rows;
    for (c_int r = 0; r < count; ++r) {
        rows.push_back({(r * 7) % cols});
    }
    return rows;
}

Rows Mixed() {
    return {{0, 1}, {},   {1},  {2, 3}, {0, 3},  {4},     {4, 5, 6, 7}, {},           {5, 7}, {8},
            {9},    {10}, {11}, {12},   {9, 10}, {3, 12}, {},           {0, 1, 2, 3}, {1, 2}};
}

CscMatrix Build(const Pattern& p, std::mt19937& rng) {
    std::uniform_real_distribution<c_float> value(-2.0, 2.0);
    std::vector<std::vector<c_float>> dense(p.rows.size(), std::vector<c_float>(p.cols, 0.0));
    for (size_t r = 0; r < p.rows.size(); ++r) {
        for (c_int c : p.rows[r]) {
            dense[r][c] = value(rng);
        }
    }
    CscMatrix A = CscMatrix::FromDense(dense, p.cols, /*upperOnly=*/false);
    A.rows = static_cast<c_int>(p.rows.size());
    return A;
}

class RowBlocksTest : public ::testing::TestWithParam<Pattern> {};

TEST_P(RowBlocksTest, ProductsMatchTheColumnWiseOnes) {
    std::mt19937 rng(7);
    CscMatrix matrix = Build(GetParam(), rng);
    const csc& A = *matrix.Csc();
    RowMajor rows;
    RowBlocks blocks;
    ASSERT_TRUE(rows.Build(A));
    ASSERT_TRUE(blocks.Build(A, rows));

    std::uniform_real_distribution<c_float> value(-3.0, 3.0);
    std::vector<c_float> x(A.n), t(A.m);
    for (c_float& v : x) {
        v = value(rng);
    }
    for (c_float& v : t) {
        v = value(rng);
    }
    x[0] = -0.0;  // a signed zero must come out as a column sum gives it

    std::vector<c_float> want(A.m), got(A.m, 99.0);
    MatVec(A, x.data(), want.data());
    blocks.Multiply(x.data(), got.data(), RowBlocks::Order::kMatrix);
    for (c_int i = 0; i < A.m; ++i) {
        EXPECT_EQ(std::signbit(got[i]), std::signbit(want[i])) << "row " << i;
        EXPECT_EQ(got[i], want[i]) << "row " << i;  // same terms in the same order
    }

    std::vector<c_float> wantT(A.n), gotT(A.n, 99.0);
    MatTransVec(A, t.data(), wantT.data());
    blocks.MultiplyTransposed(t.data(), gotT.data(), RowBlocks::Order::kMatrix);
    for (c_int j = 0; j < A.n; ++j) {
        EXPECT_NEAR(gotT[j], wantT[j], 1e-13 * (1.0 + std::fabs(wantT[j]))) << "column " << j;
    }

    // The same products with the columns at other positions (reversed).
    std::vector<int32_t> position(A.n);
    std::vector<c_float> xAt(A.n);
    for (c_int j = 0; j < A.n; ++j) {
        position[j] = static_cast<int32_t>(A.n - 1 - j);
        xAt[position[j]] = x[j];
    }
    blocks.Renumber(position.data());
    std::vector<c_float> gotAt(A.m, 99.0), gotTAt(A.n, 99.0);
    blocks.Multiply(xAt.data(), gotAt.data(), RowBlocks::Order::kSolve);
    blocks.MultiplyTransposed(t.data(), gotTAt.data(), RowBlocks::Order::kSolve);
    for (c_int i = 0; i < A.m; ++i) {
        EXPECT_EQ(gotAt[i], want[i]) << "row " << i << " by positions";
    }
    for (c_int j = 0; j < A.n; ++j) {
        EXPECT_EQ(gotTAt[position[j]], gotT[j]) << "column " << j << " by positions";
    }
}

// Both products of blocks built with and without the four-row kernels, as bits.
TEST_P(RowBlocksTest, FourRowKernelsGiveTheBitsOfTwoRowKernels) {
    std::mt19937 rng(11);
    CscMatrix matrix = Build(GetParam(), rng);
    const csc& A = *matrix.Csc();
    RowMajor rows;
    ASSERT_TRUE(rows.Build(A));
    RowBlocks quads;
    ASSERT_TRUE(quads.Build(A, rows));
    if (!quads.Quads()) {
        GTEST_SKIP() << "no four-row kernels on this processor";
    }
    RowBlocks pairs;
    {
        const QuadsOff twoRows;
        ASSERT_TRUE(pairs.Build(A, rows));
    }
    ASSERT_FALSE(pairs.Quads());

    std::uniform_real_distribution<c_float> value(-3.0, 3.0);
    std::vector<c_float> x(A.n), t(A.m);
    for (c_float& v : x) {
        v = value(rng);
    }
    for (c_float& v : t) {
        v = value(rng) * 1e3;
    }
    x[0] = -0.0;
    auto same = [](const std::vector<c_float>& a, const std::vector<c_float>& b) {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0;
    };
    std::vector<c_float> ax2(A.m), ax4(A.m), aty2(A.n), aty4(A.n);
    pairs.Multiply(x.data(), ax2.data(), RowBlocks::Order::kMatrix);
    quads.Multiply(x.data(), ax4.data(), RowBlocks::Order::kMatrix);
    EXPECT_TRUE(same(ax2, ax4));
    // Twice: the scratch sums must be left at zero for the next product.
    for (int pass = 0; pass < 2; ++pass) {
        pairs.MultiplyTransposed(t.data(), aty2.data(), RowBlocks::Order::kMatrix);
        quads.MultiplyTransposed(t.data(), aty4.data(), RowBlocks::Order::kMatrix);
        EXPECT_TRUE(same(aty2, aty4)) << "pass " << pass;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, RowBlocksTest,
    ::testing::Values(Pattern{"path", 30, PathLike(10)}, Pattern{"singles", 50, Singles(150, 50)},
                      Pattern{"mixed", 13, Mixed()}, Pattern{"empty", 4, Rows(70)},
                      Pattern{"long_dense_run", 3, Rows(140, std::vector<c_int>{0, 2})}),
    [](const auto& info) { return std::string(info.param.name); });

// A frame's block keeps its three columns: the next frame's bounds start the next block, so the
// products read no column of zeros (22 rows padded to 24, times 3 columns, per frame).
TEST(RowBlocks, NextFramesBoundsDoNotWidenAFramesBlock) {
    std::mt19937 rng(3);
    constexpr c_int kFrames = 10;
    CscMatrix matrix = Build(Pattern{"path", 3 * kFrames, PathLike(kFrames)}, rng);
    RowMajor rows;
    RowBlocks blocks;
    ASSERT_TRUE(rows.Build(*matrix.Csc()));
    ASSERT_TRUE(blocks.Build(*matrix.Csc(), rows));
    EXPECT_EQ(blocks.StoredValues(), kFrames * 24 * 3 + 2);
}

TEST(RowBlocks, RefusesRowsWiderThanABlock) {
    std::mt19937 rng(1);
    CscMatrix matrix = Build(Pattern{"wide", 6, {{0}, {0, 1, 2, 3, 4}}}, rng);
    RowMajor rows;
    RowBlocks blocks;
    ASSERT_TRUE(rows.Build(*matrix.Csc()));
    EXPECT_FALSE(blocks.Build(*matrix.Csc(), rows));
}

}  // namespace
}  // namespace eis::qp::testing
