// The sparse LDL' solve on patterns that exercise every substitution kernel: entries without
// terms, short entries of each fixed length, long entries with and without a run of consecutive
// positions, bands (one chain, and several side by side, also of unequal lengths, which leaves a
// band a number of entries that is no multiple of its chains; wide bands in their own order and
// scrambled, which a band order recovers), and random couplings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <random>
#include <thread>
#include <vector>

#include "qpsolver/src/AnalysisCache.h"
#include "qpsolver/src/SparseLdl.h"

namespace eis::qp::testing {
namespace {

using Index = SparseLdl::Index;

struct PatternCase {
    const char* name;
    Index dim;
    Index blocks;            // independent diagonal blocks
    Index bandwidth;         // couplings within a block to the next `bandwidth` indices
    Index random;            // extra couplings per column to random later indices of the block
    Index first = 0;         // size of a first block before the `blocks` equal ones (0: none)
    bool scrambled = false;  // indices shuffled, so that only a band order finds the band again
};

void PrintTo(const PatternCase& c, std::ostream* os) {
    *os << c.name;
}

// Symmetric, strictly diagonally dominant (so positive definite) with the given pattern; the
// upper triangle in column-major order, the diagonal last in each column.
struct UpperMatrix {
    std::vector<Index> p{0}, i;
    std::vector<c_float> x;
    std::vector<std::vector<c_float>> dense;
};

UpperMatrix MakeMatrix(const PatternCase& c, std::mt19937& rng) {
    std::uniform_real_distribution<c_float> value(-1.0, 1.0);
    std::vector<std::vector<c_float>> a(c.dim, std::vector<c_float>(c.dim, 0.0));
    const Index size = (c.dim - c.first) / c.blocks;
    for (Index j = 0; j < c.dim; ++j) {
        const Index blockEnd =
            j < c.first ? c.first : std::min(c.dim, c.first + ((j - c.first) / size + 1) * size);
        std::vector<Index> partners;
        for (Index d = 1; d <= c.bandwidth && j + d < blockEnd; ++d) {
            partners.push_back(j + d);
        }
        for (Index r = 0; r < c.random && j + 1 < blockEnd; ++r) {
            partners.push_back(std::uniform_int_distribution<Index>(j + 1, blockEnd - 1)(rng));
        }
        for (const Index k : partners) {
            a[j][k] = a[k][j] = value(rng);
        }
    }
    if (c.scrambled) {
        std::vector<Index> label(c.dim);
        for (Index k = 0; k < c.dim; ++k) {
            label[k] = k;
        }
        std::shuffle(label.begin(), label.end(), rng);
        std::vector<std::vector<c_float>> shuffled(c.dim, std::vector<c_float>(c.dim, 0.0));
        for (Index r = 0; r < c.dim; ++r) {
            for (Index k = 0; k < c.dim; ++k) {
                shuffled[label[r]][label[k]] = a[r][k];
            }
        }
        a = shuffled;
    }
    UpperMatrix m;
    for (Index j = 0; j < c.dim; ++j) {
        c_float offDiagonal = 0.0;
        for (Index k = 0; k < c.dim; ++k) {
            offDiagonal += k != j ? std::abs(a[k][j]) : 0.0;
        }
        a[j][j] = 1.0 + offDiagonal;
        for (Index k = 0; k <= j; ++k) {
            if (a[k][j] != 0.0) {
                m.i.push_back(k);
                m.x.push_back(a[k][j]);
            }
        }
        m.p.push_back(static_cast<Index>(m.i.size()));
    }
    m.dense = a;
    return m;
}

class SparseLdlTest : public ::testing::TestWithParam<PatternCase> {};

// Solves twice with new values in between (the lay-out is built once, at the first
// factorisation) and checks the residual of each solution.
TEST_P(SparseLdlTest, SolvesTheSystem) {
    const PatternCase& c = GetParam();
    std::mt19937 rng(7);
    UpperMatrix m = MakeMatrix(c, rng);
    SparseLdl ldl;
    ASSERT_EQ(ldl.Analyse(c.dim, m.p.data(), m.i.data(), m.x.data()), 0);
    ASSERT_EQ(ldl.Factor(), c.dim);
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {
            // Same pattern, diagonal doubled: still dominant, a different factor.
            for (Index j = 0; j < c.dim; ++j) {
                const Index k = m.p[j + 1] - 1;
                m.x[k] *= 2.0;
                m.dense[j][j] *= 2.0;
                ldl.SetValue(k, m.x[k]);
            }
            ASSERT_EQ(ldl.Factor(), c.dim);
        }
        std::vector<c_float> b(c.dim);
        for (Index k = 0; k < c.dim; ++k) {
            b[k] = std::sin(1.0 + static_cast<c_float>(k));
        }
        std::vector<c_float> x = b;
        ldl.Solve(x.data());
        for (Index r = 0; r < c.dim; ++r) {
            c_float ax = 0.0;
            for (Index k = 0; k < c.dim; ++k) {
                ax += m.dense[r][k] * x[k];
            }
            EXPECT_NEAR(ax, b[r], 1e-12 * m.dense[r][r]) << "row " << r << ", round " << round;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, SparseLdlTest,
    ::testing::Values(PatternCase{"diagonal", 7, 1, 0, 0}, PatternCase{"single", 1, 1, 0, 0},
                      PatternCase{"tridiagonal", 40, 1, 1, 0},
                      PatternCase{"three_pentadiagonal_chains", 45, 3, 2, 0},
                      // side by side until the shorter one ends
                      PatternCase{"tridiagonal_chains_of_21_and_10", 31, 1, 1, 0, 21},
                      PatternCase{"band4", 60, 1, 4, 0}, PatternCase{"band9", 120, 1, 9, 0},
                      PatternCase{"band6_random", 150, 2, 6, 2},
                      PatternCase{"scrambled_band9", 120, 1, 9, 0, 0, true},
                      PatternCase{"scrambled_band16", 90, 1, 16, 0, 0, true},
                      PatternCase{"random", 80, 1, 0, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// Analyses, factors and solves m against a fixed right-hand side.
std::vector<c_float> SolveOnce(const UpperMatrix& m) {
    const auto dim = static_cast<Index>(m.p.size() - 1);
    SparseLdl ldl;
    EXPECT_EQ(ldl.Analyse(dim, m.p.data(), m.i.data(), m.x.data()), 0);
    EXPECT_EQ(ldl.Factor(), dim);
    std::vector<c_float> x(static_cast<size_t>(dim));
    for (Index k = 0; k < dim; ++k) {
        x[k] = std::sin(1.0 + static_cast<c_float>(k));
    }
    ldl.Solve(x.data());
    return x;
}

// The same solve in a thread of its own, which holds no stored analysis.
std::vector<c_float> SolveFresh(const UpperMatrix& m) {
    std::vector<c_float> x;
    std::thread([&] { x = SolveOnce(m); }).join();
    return x;
}

// Windows of a stream share their pattern: the second analysis of a pattern recalls the first
// one's ordering and tree, another pattern (also of the same size) is analysed afresh, and
// every solve is bit for bit the fresh one's.
TEST(SparseLdlAnalysis, RecalledOnlyForTheSamePatternAndFactorsAsAFreshOne) {
    std::mt19937 rng(11);
    const UpperMatrix banded = MakeMatrix({"scrambled_band9", 120, 1, 9, 0, 0, true}, rng);
    const UpperMatrix coupled = MakeMatrix({"band6_random", 120, 2, 6, 2}, rng);
    const UpperMatrix natural = MakeMatrix({"band4", 120, 1, 4, 0}, rng);
    for (const UpperMatrix* m : {&banded, &coupled, &banded, &banded, &natural, &natural}) {
        const std::vector<c_float> fresh = SolveFresh(*m);
        EXPECT_EQ(SolveOnce(*m), fresh);
        EXPECT_NE(AnalysisCache::Recall(120, m->p.data(), m->i.data()), nullptr);
    }
    // One row index changed (only compared, never analysed): another pattern.
    UpperMatrix moved = natural;
    Index& first = moved.i[moved.p[3] - 3];  // entry (0, 2)
    ASSERT_EQ(first, 0);
    first = 1;
    EXPECT_EQ(AnalysisCache::Recall(120, moved.p.data(), moved.i.data()), nullptr);
    EXPECT_EQ(AnalysisCache::Recall(119, natural.p.data(), natural.i.data()), nullptr);
}

}  // namespace
}  // namespace eis::qp::testing
