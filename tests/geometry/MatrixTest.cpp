/*
 * Checks products and identity fallbacks of 3 by 3 matrices stored as nine row-major values, and
 * the conversion of a rotation vector to such a matrix. Products are compared exactly, rotations
 * within 1e-6. Size errors are read back through a log capture, so both the fallback result and
 * the number of logged lines are fixed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/Matrix3.h"
#include "geometry/WarpInfo.h"
#include "platform/AndroidLog.h"
#include "platform/TestSeams.h"

namespace {

using eis::platform::kLogError;
using eis::platform::testing::LogCapture;

// The operand order matters: row (1, 2, 3) times b gives 3, 1, 2, so the columns of a are
// permuted. Computing b times a would permute its rows instead and start with 4, 5, 6.
TEST(MatrixTest, MultipliesNineValueMatrices) {
    const std::vector<double> a{1, 2, 3, 4, 5, 6, 7, 8, 9};
    const std::vector<double> b{0, 1, 0, 0, 0, 1, 1, 0, 0};  // cyclic column permutation
    const std::vector<double> expected{3, 1, 2, 6, 4, 5, 9, 7, 8};
    EXPECT_EQ(MatrixMulti(a, b), expected);
}

TEST(MatrixTest, WrongSizesGiveTheIdentityWithOneLine) {
    LogCapture capture;
    const std::vector<double> identity(kIdentity3.begin(), kIdentity3.end());
    EXPECT_EQ(MatrixMulti({1, 2, 3}, std::vector<double>(9, 2.0)), identity);
    const std::vector<std::string> errors = capture.Texts(kLogError);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Error: matrix size is 3 and 9, return IdentityMatrix!");

    // Captured lines accumulate, so they are cleared before the next count.
    capture.Clear();
    std::vector<double> empty;
    IdentityMatrix(empty);
    EXPECT_EQ(empty, identity);
    ASSERT_EQ(capture.Texts(kLogError).size(), 1u);
    EXPECT_EQ(capture.Texts(kLogError)[0], "Error: matrix size is 0!");

    capture.Clear();
    std::vector<double> nine(9, 5.0);
    IdentityMatrix(nine);
    EXPECT_EQ(nine, identity);
    EXPECT_TRUE(capture.Texts(kLogError).empty());
}

TEST(RotVecToMatTest, BelowTheThresholdIsTheIdentity) {
    WarpInfo warp;
    std::array<float, 9> r{};
    // The return value tells the two paths apart: 1 for the identity shortcut, 0 for a computed
    // rotation.
    EXPECT_EQ(warp.RotVecToMat(0.0f, 0.0f, 0.0f, r), 1);
    EXPECT_EQ(r, (std::array<float, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
}

TEST(RotVecToMatTest, MatchesElementaryRotationsAboutEachAxis) {
    WarpInfo warp;
    const float t = 0.3f;
    const float c = std::cos(t);
    const float s = std::sin(t);
    struct Case {
        float a, b, cc;
        std::array<float, 9> expected;
    };
    const Case cases[] = {
        {t, 0, 0, {1, 0, 0, 0, c, -s, 0, s, c}},
        {0, t, 0, {c, 0, s, 0, 1, 0, -s, 0, c}},
        {0, 0, t, {c, -s, 0, s, c, 0, 0, 0, 1}},
    };
    for (const Case& k : cases) {
        std::array<float, 9> r{};
        EXPECT_EQ(warp.RotVecToMat(k.a, k.b, k.cc, r), 0);
        for (size_t i = 0; i < 9; ++i) {
            EXPECT_NEAR(r[i], k.expected[i], 1e-6f) << i;
        }
    }
}

}  // namespace
