// The two reference problems reproduce the known answers: status, iteration count, rho updates,
// final rho, objective, residuals and x.
#include <gtest/gtest.h>

#include "tests/support/QpProblem.h"

namespace eis::qp::testing {
namespace {

struct KnownAnswer {
    const char* file;
    c_int iterations;
    c_int rhoUpdates;
    c_float rho;
    c_float objective;
    c_float priRes;
    c_float duaRes;
};

std::vector<c_float> ReferenceX(const std::string& file) {
    // The reference x of each fixture, 9 significant digits, from the fixtures' README.
    std::vector<std::vector<c_float>> rows;
    if (file == "camera45.txt") {
        LoadVectors("camera45.solution_xy.txt", rows);
        return rows.empty() ? std::vector<c_float>{} : rows[0];
    }
    return {-0.0741437084, -0.96401486, 1.85585685,   0.56270246,   -1.52345294,
            0.468939006,   -1.34342283, -0.352930231, -0.463921285, -0.891852685};
}

class FixtureTest : public ::testing::TestWithParam<KnownAnswer> {};

TEST_P(FixtureTest, ReproducesReference) {
    const KnownAnswer& ref = GetParam();
    QpProblem problem;
    ASSERT_TRUE(LoadFixture(ref.file, problem));
    c_int code = -1;
    Workspace work = SetUpWorkspace(problem, SmootherSettings(), code);
    ASSERT_EQ(code, 0);
    ASSERT_EQ(osqp_solve(work.get()), 0);

    const OSQPInfo& info = *work->info;
    EXPECT_EQ(info.status_val, OSQP_SOLVED);
    EXPECT_STREQ(info.status, "solved");
    EXPECT_EQ(info.iter, ref.iterations);
    EXPECT_EQ(info.rho_updates, ref.rhoUpdates);
    EXPECT_NEAR(work->settings->rho, ref.rho, 1e-9 * ref.rho);
    EXPECT_NEAR(info.obj_val, ref.objective, 1e-6);
    EXPECT_NEAR(info.pri_res, ref.priRes, 1e-4 * ref.priRes);
    EXPECT_NEAR(info.dua_res, ref.duaRes, 1e-4 * ref.duaRes);
    const std::vector<c_float> x = ReferenceX(ref.file);
    ASSERT_EQ(static_cast<c_int>(x.size()), problem.n());
    for (c_int j = 0; j < problem.n(); ++j) {
        EXPECT_NEAR(work->solution->x[j], x[j], 1e-6) << "x[" << j << "]";
    }
}

INSTANTIATE_TEST_SUITE_P(Reference, FixtureTest,
                         ::testing::Values(KnownAnswer{"random10.txt", 150, 1, 1.0383278045074593,
                                                       27.174279, 1.04394856e-05, 2.79235831e-05},
                                           KnownAnswer{"camera45.txt", 125, 1, 0.010495423654325844,
                                                       -24.210802, 1.89673881e-07, 3.53032814e-07}),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace eis::qp::testing

namespace eis::qp::testing {
namespace {

// camera45 solved once, then warm-started from the reference x with the reference y or with
// y = 0. The adapted rho and the rho update count carry over from the first solve.
// How the second solve is started: x and y from the reference, x with y = 0, or only x or only y
// (the other keeps the value the first solve ended with).
enum class Start { kXAndY, kXWithZeroY, kOnlyX, kOnlyY };

struct WarmCase {
    const char* name;
    Start start;
    c_int iterations;
};

c_int WarmStart(OSQPWorkspace* work, Start start, const std::vector<std::vector<c_float>>& xy) {
    const std::vector<c_float> zeros(xy[1].size(), 0.0);
    switch (start) {
        case Start::kXAndY:
            return osqp_warm_start(work, xy[0].data(), xy[1].data());
        case Start::kXWithZeroY:
            return osqp_warm_start(work, xy[0].data(), zeros.data());
        case Start::kOnlyX:
            return osqp_warm_start_x(work, xy[0].data());
        case Start::kOnlyY:
            return osqp_warm_start_y(work, xy[1].data());
    }
    return -1;
}

class WarmStartFixtureTest : public ::testing::TestWithParam<WarmCase> {};

TEST_P(WarmStartFixtureTest, ConvergesInReferenceIterations) {
    QpProblem problem;
    ASSERT_TRUE(LoadFixture("camera45.txt", problem));
    std::vector<std::vector<c_float>> xy;
    ASSERT_TRUE(LoadVectors("camera45.solution_xy.txt", xy));
    ASSERT_EQ(xy.size(), 2u);
    c_int code = -1;
    Workspace work = SetUpWorkspace(problem, SmootherSettings(), code);
    ASSERT_EQ(code, 0);
    ASSERT_EQ(osqp_solve(work.get()), 0);
    const c_float adaptedRho = work->settings->rho;

    ASSERT_EQ(WarmStart(work.get(), GetParam().start, xy), 0);
    ASSERT_EQ(osqp_solve(work.get()), 0);
    EXPECT_EQ(work->info->status_val, OSQP_SOLVED);
    EXPECT_EQ(work->info->iter, GetParam().iterations);
    EXPECT_EQ(work->info->rho_updates, 1);
    EXPECT_EQ(work->settings->rho, adaptedRho);
    for (c_int j = 0; j < problem.n(); ++j) {
        EXPECT_NEAR(work->solution->x[j], xy[0][j], 1e-6) << "x[" << j << "]";
    }
}

INSTANTIATE_TEST_SUITE_P(Camera45, WarmStartFixtureTest,
                         ::testing::Values(WarmCase{"FromXAndY", Start::kXAndY, 25},
                                           WarmCase{"FromXWithZeroY", Start::kXWithZeroY, 50},
                                           WarmCase{"OnlyX", Start::kOnlyX, 25},
                                           WarmCase{"OnlyY", Start::kOnlyY, 25}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace eis::qp::testing
