// Every recorded case's outcome, bit for bit, against its digest recorded on x86-64: the solver
// gives the same iterates on every architecture it is built for (64-bit Arm included, where a
// compiler left to itself would fuse products into multiply-adds). The table is printed by
// `qpsolver_record_solutions --digests`; a change of it is a change of the iterates. Where the
// processor has AVX2 the solver takes four rows at a time; the digests hold for the two-row
// kernels as well.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/qpsolver/OutcomeDigest.h"
#include "tests/qpsolver/QuadsOff.h"
#include "tests/qpsolver/RecordedCases.h"

namespace eis::qp::testing {
namespace {

const std::map<std::string, std::string> kDigestsOnX86_64 = {
    {"camera45", "24c0f02232c29b23"},
    {"camera45_kkt", "6bb3f8979ad1e1d4"},
    {"camera45_warm_xy", "3eb12358e0412ad7"},
    {"camera45_warm_x", "c171ba55a5cdc2a1"},
    {"camera45_max_iter_50", "26eb4dfb29efd270"},
    {"camera45_max_iter_110", "98576d18272c6ab5"},
    {"random10", "e891f72ebb9f91a3"},
    {"random10_max_iter_140", "102c96a2b4a76a98"},
    {"path15", "95b644bccc43d2c1"},
    {"path15_kkt", "7002139383c9e61f"},
    {"path15_warm_xy", "ba807dd53d6d940a"},
    {"path15_max_iter_110", "16d71be46e71914c"},
    {"path60", "cdd23d0b07671618"},
    {"path166", "6f644493f2b06575"},
    {"path166_kkt", "7072195bdf098525"},
    {"path166_warm_xy", "bdcb8abd75b66b27"},
    {"path15_primal_infeasible", "3c719f6b8c415da4"},
    {"path15_primal_infeasible_kkt", "3a5c985bf339f1d1"},
    {"dual_infeasible", "196dcbdc6bdfdfd5"},
    {"unconstrained", "66390ccc721227a7"},
    {"path15_no_termination_checks", "6523f13ecd687a4d"},
    {"path15_scaled_termination", "95b644bccc43d2c1"},
    {"path15_scaling_off", "51d8021a2d26ca67"},
    {"path15_cold_starts", "4bab3d03c677fea2"},
    {"path15_solved_twice", "ca34ab0b8b8eb874"},
    {"path23_varied", "0defb03cb5c05028"},
    {"path23_varied_kkt", "2543984ace3f1cb2"},
    {"path41_varied", "4d4768b18ab0c256"},
};

void ExpectRecordedDigests() {
    ASSERT_EQ(RecordedCases().size(), kDigestsOnX86_64.size()) << "a case without a digest";
    for (const RecordedCase& c : RecordedCases()) {
        const auto it = kDigestsOnX86_64.find(c.name);
        ASSERT_NE(it, kDigestsOnX86_64.end()) << c.name << " has no recorded digest";
        EXPECT_EQ(OutcomeDigest(c.run()), it->second) << c.name;
    }
}

TEST(RecordedOutcomeDigest, EveryCaseIsBitForBitTheOneRecordedOnX86_64) {
    ExpectRecordedDigests();
}

TEST(RecordedOutcomeDigest, TheTwoRowKernelsGiveTheSameBits) {
    const QuadsOff twoRows;
    ASSERT_FALSE(QuadsEnabled());
    ExpectRecordedDigests();
}

}  // namespace
}  // namespace eis::qp::testing
