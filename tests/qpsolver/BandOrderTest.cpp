// The band order on scrambled bands, on several unconnected parts, and the profile it is judged
// by.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "qpsolver/src/BandOrder.h"

namespace eis::qp::testing {
namespace {

using Index = OrderIndex;

// Upper triangle (diagonal included) of the symmetric pattern with the given couplings.
struct Pattern {
    Index dim = 0;
    std::vector<Index> p, i;
};

Pattern FromCouplings(Index dim, const std::vector<std::pair<Index, Index>>& couplings) {
    std::vector<std::vector<Index>> columns(dim);
    for (Index j = 0; j < dim; ++j) {
        columns[j].push_back(j);
    }
    for (const auto& [a, b] : couplings) {
        columns[std::max(a, b)].push_back(std::min(a, b));
    }
    Pattern m;
    m.dim = dim;
    m.p.push_back(0);
    for (auto& column : columns) {
        std::sort(column.begin(), column.end());
        m.i.insert(m.i.end(), column.begin(), column.end());
        m.p.push_back(static_cast<Index>(m.i.size()));
    }
    return m;
}

// A band of the given width whose indices are shuffled: label[k] is the index of band node k.
std::vector<std::pair<Index, Index>> ScrambledBand(Index dim, Index width, std::mt19937& rng) {
    std::vector<Index> label(dim);
    std::iota(label.begin(), label.end(), 0);
    std::shuffle(label.begin(), label.end(), rng);
    std::vector<std::pair<Index, Index>> couplings;
    for (Index k = 0; k < dim; ++k) {
        for (Index d = 1; d <= width && k + d < dim; ++d) {
            couplings.emplace_back(label[k], label[k + d]);
        }
    }
    return couplings;
}

std::vector<Index> OrderOf(const Pattern& m) {
    std::vector<Index> perm(m.dim, -1);
    EXPECT_TRUE(BandOrder(m.dim, m.p.data(), m.i.data(), perm.data()));
    std::vector<Index> sorted = perm;
    std::sort(sorted.begin(), sorted.end());
    std::vector<Index> every(m.dim);
    std::iota(every.begin(), every.end(), 0);
    EXPECT_EQ(sorted, every) << "not a permutation";
    return perm;
}

BandProfile ProfileIn(const Pattern& m, const std::vector<Index>& perm) {
    BandProfile profile;
    EXPECT_TRUE(ProfileOf(m.dim, m.p.data(), m.i.data(), perm.data(), profile));
    return profile;
}

TEST(BandOrder, RecoversAScrambledBand) {
    std::mt19937 rng(5);
    for (const Index width : {1, 2, 4}) {
        const Pattern m = FromCouplings(80, ScrambledBand(80, width, rng));
        std::vector<Index> identity(m.dim);
        std::iota(identity.begin(), identity.end(), 0);
        EXPECT_GT(ProfileIn(m, identity).bandwidth, 20) << "width " << width;  // scrambled indeed
        // Breadth first over a band puts the nodes of a level within 2 * width of each other.
        EXPECT_LE(ProfileIn(m, OrderOf(m)).bandwidth, 2 * width) << "width " << width;
    }
}

TEST(BandOrder, OrdersEveryUnconnectedPart) {
    std::mt19937 rng(9);
    // Two scrambled chains over 0 .. 29 and 30 .. 49, and node 50 on its own.
    std::vector<std::pair<Index, Index>> couplings;
    for (const auto& [a, b] : ScrambledBand(30, 1, rng)) {
        couplings.emplace_back(a, b);
    }
    for (const auto& [a, b] : ScrambledBand(20, 1, rng)) {
        couplings.emplace_back(30 + a, 30 + b);
    }
    const Pattern m = FromCouplings(51, couplings);
    EXPECT_EQ(ProfileIn(m, OrderOf(m)).bandwidth, 1);
}

TEST(BandOrder, ProfileCountsBandwidthAndEnvelope) {
    // Rows by position: 1 reaches 0, 3 reaches 1 (envelope 2: positions 1 and 2), 4 reaches 3.
    const Pattern m = FromCouplings(5, {{0, 1}, {1, 3}, {3, 4}});
    BandProfile profile = ProfileIn(m, {0, 1, 2, 3, 4});
    EXPECT_EQ(profile.bandwidth, 2);
    EXPECT_EQ(profile.envelope, 1 + 2 + 1);
    // The same pattern in reverse order: the same counts.
    profile = ProfileIn(m, {4, 3, 2, 1, 0});
    EXPECT_EQ(profile.bandwidth, 2);
    EXPECT_EQ(profile.envelope, 4);
}

}  // namespace
}  // namespace eis::qp::testing
