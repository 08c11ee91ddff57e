// The pull towards the measured path where the previous solution used most of the margin: frames
// below the start are left bit for bit, a frame past its margin gets the whole extra fidelity and
// a frame in between a share growing with the square of its use beyond the start; a start of 1
// (the default) or 0 changes nothing.
#include <gtest/gtest.h>

#include <vector>

#include "algo/MarginRelax.h"
#include "algo/Restriction.h"
#include "tests/algo/WindowFixture.h"

namespace {

constexpr int32_t kN = 3;
constexpr float kStart = 0.5f;

// Objective 2 I (upper triangle, diagonal only), q = 0, with the window's real inequality rows.
OsqpProblem WindowProblem(const GypArryDataTag& window) {
    OsqpProblem p;
    p.upperP.rows = p.upperP.cols = 3 * kN;
    for (int32_t c = 0; c < 3 * kN; ++c) {
        p.upperP.colStart.push_back(c);
        p.upperP.rowIndex.push_back(c);
        p.upperP.values.push_back(2.0);
    }
    p.upperP.colStart.push_back(3 * kN);
    p.q = kolm::NdimArray<double>::zeros(1, 3 * kN);
    Restriction().InequalityCompressed(p.a, p.inequalityBound, window, kN, ConstraintsMatrix{});
    return p;
}

// Previous solution on a zero raw path: frame 0 uncorrected, frame 1 far past its margin,
// frame 2 using part of it.
const std::vector<double> kPrevious = {0.0, 0.1, 0.027, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
const std::vector<double> kRaw(3 * kN, 0.0);
const double kFidelity[3] = {1.0, 2.0, 3.0};

TEST(RelaxTowardsMeasured, PullsEachFrameByItsMarginUse) {
    const GypArryDataTag window = MakeWindow(kN);
    OsqpProblem problem = WindowProblem(window);
    std::vector<double> raw = kRaw;
    raw[2] = 0.001;  // a measured value for q to carry
    const std::vector<double> uses =
        MarginUses(kPrevious, raw, WindowInequality{&problem.a, &problem.inequalityBound}, kN);
    ASSERT_EQ(uses.size(), 3u);
    ASSERT_EQ(uses[0], 0.0);
    ASSERT_GT(uses[1], 1.0);
    ASSERT_GT(uses[2], kStart);
    ASSERT_LT(uses[2], 1.0);
    EXPECT_EQ(RelaxTowardsMeasured(problem, kPrevious, raw, kFidelity, kN, kStart), 2);
    const double share2 = (uses[2] - kStart) / (1.0 - kStart);
    for (int32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(problem.upperP.values[k * kN + 0], 2.0) << k;
        EXPECT_EQ(problem.q.data()[k * kN + 0], 0.0) << k;
        EXPECT_DOUBLE_EQ(problem.upperP.values[k * kN + 1], 2.0 + 2.0 * kRelaxGain * kFidelity[k])
            << k;
        EXPECT_DOUBLE_EQ(problem.upperP.values[k * kN + 2],
                         2.0 + 2.0 * kRelaxGain * kFidelity[k] * share2 * share2)
            << k;
    }
    EXPECT_DOUBLE_EQ(problem.q.data()[2],
                     -2.0 * kRelaxGain * kFidelity[0] * share2 * share2 * 0.001);
}

TEST(RelaxTowardsMeasured, StartsOutsideTheOpenUnitIntervalChangeNothing) {
    const GypArryDataTag window = MakeWindow(kN);
    for (float start : {1.0f, 0.0f, 1.5f, -0.2f}) {
        OsqpProblem problem = WindowProblem(window);
        EXPECT_EQ(RelaxTowardsMeasured(problem, kPrevious, kRaw, kFidelity, kN, start), 0);
        EXPECT_EQ(problem.upperP.values, std::vector<double>(3 * kN, 2.0)) << start;
    }
}

}  // namespace
