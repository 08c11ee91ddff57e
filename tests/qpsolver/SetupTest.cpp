// What osqp_setup refuses, with which code, and what it leaves behind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "tests/support/QpProblem.h"

namespace eis::qp::testing {
namespace {

// NaN compares false with every number, so a range check that only looks for bad values, such as
// `rho <= 0`, would let it through. The NaN cases below fail unless the solver tests for it in a
// way that catches this.
constexpr c_float kNaN = std::numeric_limits<c_float>::quiet_NaN();

// Checks the bundled solver adds to the reference ones (broken structure, NaN, null pointers,
// polishing); skipped when the tests run against an installed solver.
#ifdef EIS_QP_EXTERNAL
constexpr bool kBundled = false;
#else
constexpr bool kBundled = true;
#endif
// GTEST_SKIP returns from the function it is written in, so this has to be a macro used directly
// in a test body; inside a helper function it would leave only the helper. Checks placed before it
// in a test still run against an installed solver.
#define SKIP_UNLESS_BUNDLED(extra)             \
    if ((extra) && !kBundled) {                \
        GTEST_SKIP() << "bundled solver only"; \
    }

// min 0.5|x|^2 s.t. 0 <= x1 <= 1, as a base for the broken variants.
QpProblem Base() {
    QpProblem p;
    // P is the identity, stored as column pointers {0, 1, 2} with row indices {0, 1}; A holds the
    // single entry (0, 0). The index edits in the data cases rely on exactly this layout. With q =
    // (1, 1) the free minimum is (-1, -1), and the bound on the first variable moves the solution
    // to (0, -1).
    p.P = CscMatrix::FromDense({{1, 0}, {0, 1}}, 2, /*upperOnly=*/true);
    p.A = CscMatrix::FromDense({{1, 0}}, 2, /*upperOnly=*/false);
    p.q = {1, 1};
    p.l = {0};
    p.u = {1};
    return p;
}

// One way to spoil the base problem. The change is applied to a problem built anew for each test,
// so cases cannot affect one another. `extra` comes last with a default so that an entry has to
// name it only when the refusal is specific to the bundled solver.
struct DataCase {
    const char* name;
    std::function<void(OSQPData&)> breakIt;
    bool extra = false;
};

// An entry breaks one thing and leaves the rest valid, so a refusal can be put down to that one
// change. Examples: LowerAboveUpper makes the bounds 2 and 1, RowIndexOutOfRange puts index 5 into
// a matrix of one row, and DecreasingColumnPointers turns P's pointers into {0, 3, 2}.
const DataCase kDataCases[] = {
    {"NoP", [](OSQPData& d) { d.P = nullptr; }},
    {"NoA", [](OSQPData& d) { d.A = nullptr; }},
    {"NoQ", [](OSQPData& d) { d.q = nullptr; }},
    {"NoBounds", [](OSQPData& d) { d.l = nullptr; }, true},
    {"ZeroVariables", [](OSQPData& d) { d.n = 0; }},
    {"NegativeVariables", [](OSQPData& d) { d.n = -2; }},
    {"NegativeConstraints", [](OSQPData& d) { d.m = -1; }},
    {"PWrongSize", [](OSQPData& d) { d.P->n = 3; }},
    {"AWrongRows", [](OSQPData& d) { d.A->m = 2; }},
    // The (1, 1) entry moves into column 0, below the diagonal.
    {"PBelowDiagonal", [](OSQPData& d) { d.P->p[1] = 2; }},
    {"LowerAboveUpper", [](OSQPData& d) { d.l[0] = 2; }},
    {"RowIndexOutOfRange", [](OSQPData& d) { d.A->i[0] = 5; }, true},
    {"DecreasingColumnPointers", [](OSQPData& d) { d.P->p[1] = 3; }, true},
    {"NaNInP", [](OSQPData& d) { d.P->x[0] = kNaN; }, true},
    {"NaNInA", [](OSQPData& d) { d.A->x[0] = kNaN; }, true},
    {"NaNInQ", [](OSQPData& d) { d.q[1] = kNaN; }, true},
    {"NaNInBound", [](OSQPData& d) { d.u[0] = kNaN; }, true},
};

class SetupDataTest : public ::testing::TestWithParam<DataCase> {};

TEST_P(SetupDataTest, RejectedAndWorkspaceUntouched) {
    SKIP_UNLESS_BUNDLED(GetParam().extra);
    QpProblem problem = Base();
    OSQPData* data = problem.Data();
    GetParam().breakIt(*data);
    const OSQPSettings settings = SmootherSettings();
    // The pointer starts at a known object instead of null: had it started null, a setup that
    // resets it to null before refusing would look the same as one that never writes it.
    OSQPWorkspace sentinel{};
    OSQPWorkspace* work = &sentinel;
    EXPECT_EQ(osqp_setup(&work, data, &settings), OSQP_DATA_VALIDATION_ERROR);
    EXPECT_EQ(work, &sentinel);
}

INSTANTIATE_TEST_SUITE_P(Table, SetupDataTest, ::testing::ValuesIn(kDataCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Unlike the data cases, a settings case carries its expected code, because a known but
// unavailable linear solver is reported differently from a value out of range.
struct SettingsCase {
    const char* name;
    std::function<void(OSQPSettings&)> breakIt;
    c_int code;
    bool extra = false;
};

// Values sit on or just past the edge of what is accepted. Where zero itself is refused (rho,
// sigma, delta, max_iter) the case uses 0; where zero has a meaning, as for check_termination, it
// uses -1. Alpha is tried at both ends, 0 and 2, since neither belongs to its open range. Flags
// get a value other than 0 and 1.
const SettingsCase kSettingsCases[] = {
    {"RhoZero", [](OSQPSettings& s) { s.rho = 0; }, OSQP_SETTINGS_VALIDATION_ERROR},
    {"RhoNaN", [](OSQPSettings& s) { s.rho = kNaN; }, OSQP_SETTINGS_VALIDATION_ERROR, true},
    {"SigmaZero", [](OSQPSettings& s) { s.sigma = 0; }, OSQP_SETTINGS_VALIDATION_ERROR},
    {"ScalingNegative", [](OSQPSettings& s) { s.scaling = -1; }, OSQP_SETTINGS_VALIDATION_ERROR},
    {"AdaptiveRhoNotFlag", [](OSQPSettings& s) { s.adaptive_rho = 2; },
     OSQP_SETTINGS_VALIDATION_ERROR},
    {"IntervalNegative", [](OSQPSettings& s) { s.adaptive_rho_interval = -1; },
     OSQP_SETTINGS_VALIDATION_ERROR},
    {"ToleranceBelowOne", [](OSQPSettings& s) { s.adaptive_rho_tolerance = 0.5; },
     OSQP_SETTINGS_VALIDATION_ERROR},
    {"MaxIterZero", [](OSQPSettings& s) { s.max_iter = 0; }, OSQP_SETTINGS_VALIDATION_ERROR},
    {"EpsAbsNegative", [](OSQPSettings& s) { s.eps_abs = -1; }, OSQP_SETTINGS_VALIDATION_ERROR},
    {"BothEpsZero", [](OSQPSettings& s) { s.eps_abs = s.eps_rel = 0; },
     OSQP_SETTINGS_VALIDATION_ERROR},
    {"EpsPrimInfZero", [](OSQPSettings& s) { s.eps_prim_inf = 0; }, OSQP_SETTINGS_VALIDATION_ERROR},
    {"EpsDualInfZero", [](OSQPSettings& s) { s.eps_dual_inf = 0; }, OSQP_SETTINGS_VALIDATION_ERROR},
    {"AlphaZero", [](OSQPSettings& s) { s.alpha = 0; }, OSQP_SETTINGS_VALIDATION_ERROR},
    {"AlphaTwo", [](OSQPSettings& s) { s.alpha = 2; }, OSQP_SETTINGS_VALIDATION_ERROR},
    {"DeltaZero", [](OSQPSettings& s) { s.delta = 0; }, OSQP_SETTINGS_VALIDATION_ERROR},
    {"PolishOn", [](OSQPSettings& s) { s.polish = 1; }, OSQP_SETTINGS_VALIDATION_ERROR, true},
    {"RefineNegative", [](OSQPSettings& s) { s.polish_refine_iter = -1; },
     OSQP_SETTINGS_VALIDATION_ERROR},
    {"VerboseNotFlag", [](OSQPSettings& s) { s.verbose = 2; }, OSQP_SETTINGS_VALIDATION_ERROR},
    {"ScaledTerminationNotFlag", [](OSQPSettings& s) { s.scaled_termination = 3; },
     OSQP_SETTINGS_VALIDATION_ERROR},
    {"CheckTerminationNegative", [](OSQPSettings& s) { s.check_termination = -1; },
     OSQP_SETTINGS_VALIDATION_ERROR},
    {"WarmStartNotFlag", [](OSQPSettings& s) { s.warm_start = 2; }, OSQP_SETTINGS_VALIDATION_ERROR},
    {"UnknownLinsys",
     [](OSQPSettings& s) {
         const int unknown = 7;  // as a C caller could store it
         // Copying the bytes puts a number into the enum field that no enumerator has, without a
         // C++ cast of an out-of-range value, which can be undefined behaviour.
         std::memcpy(&s.linsys_solver, &unknown, sizeof(unknown));
     },
     OSQP_SETTINGS_VALIDATION_ERROR},
    {"ExternalLinsys", [](OSQPSettings& s) { s.linsys_solver = MKL_PARDISO_SOLVER; },
     OSQP_LINSYS_SOLVER_LOAD_ERROR, true},
};

class SetupSettingsTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SetupSettingsTest, Rejected) {
    SKIP_UNLESS_BUNDLED(GetParam().extra);
    QpProblem problem = Base();
    OSQPSettings settings = SmootherSettings();
    GetParam().breakIt(settings);
    // Starting from null, this shows that no workspace is handed out on refusal; that the pointer
    // is not even written is checked by the data cases with their sentinel.
    OSQPWorkspace* work = nullptr;
    EXPECT_EQ(osqp_setup(&work, problem.Data(), &settings), GetParam().code);
    EXPECT_EQ(work, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, SetupSettingsTest, ::testing::ValuesIn(kSettingsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each setup call passes one null and keeps the other arguments valid, so the returned code tells
// which argument was refused. Cleanup differs from solve and warm start: a null workspace counts
// as success there, with code 0.
TEST(Setup, NullArgumentsAreCodesNotCrashes) {
    SKIP_UNLESS_BUNDLED(true);
    QpProblem problem = Base();
    const OSQPSettings settings = SmootherSettings();
    OSQPWorkspace* work = nullptr;
    EXPECT_EQ(osqp_setup(&work, nullptr, &settings), OSQP_DATA_VALIDATION_ERROR);
    EXPECT_EQ(osqp_setup(&work, problem.Data(), nullptr), OSQP_SETTINGS_VALIDATION_ERROR);
    EXPECT_EQ(osqp_setup(nullptr, problem.Data(), &settings), OSQP_WORKSPACE_NOT_INIT_ERROR);
    EXPECT_EQ(osqp_solve(nullptr), OSQP_WORKSPACE_NOT_INIT_ERROR);
    EXPECT_EQ(osqp_warm_start(nullptr, problem.q.data(), problem.l.data()),
              OSQP_WORKSPACE_NOT_INIT_ERROR);
    EXPECT_EQ(osqp_cleanup(nullptr), 0);
}

// A negative curvature is caught by the pivot count; the workspace is handed back anyway and
// cannot be solved.
TEST(Setup, NonConvexIsRefusedAfterValidation) {
    QpProblem problem = Base();
    // Shape, triangle and values are all well formed, so data validation has nothing to refuse;
    // only the sign of the second diagonal entry makes the problem non-convex.
    problem.P = CscMatrix::FromDense({{1, 0}, {0, -1}}, 2, /*upperOnly=*/true);
    // -1 is a start value that no check here expects, so a code that was never written cannot pass
    // for a result.
    c_int code = -1;
    Workspace work = SetUpWorkspace(problem, SmootherSettings(), code);
    EXPECT_EQ(code, OSQP_NONCVX_ERROR);
    ASSERT_NE(work, nullptr);
    // The skip stands this late on purpose: the code and the returned workspace are checked for an
    // installed solver too, and only the answer of the solve call is left to the bundled one.
    SKIP_UNLESS_BUNDLED(true);
    EXPECT_EQ(osqp_solve(work.get()), OSQP_WORKSPACE_NOT_INIT_ERROR);
}

TEST(Setup, RhoIsClampedAndIntervalFixed) {
    QpProblem problem = Base();
    OSQPSettings settings = SmootherSettings();
    settings.rho = 1e9;
    c_int code = -1;
    Workspace work = SetUpWorkspace(problem, settings, code);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(work->settings->rho, 1e6);
    EXPECT_EQ(work->settings->adaptive_rho_interval, 100);
    EXPECT_EQ(work->info->status_val, OSQP_UNSOLVED);
    EXPECT_STREQ(work->info->status, "unsolved");
    // The estimate starts from the clamped rho, not from the 1e9 that was asked for.
    EXPECT_EQ(work->info->rho_estimate, 1e6);

    // The interval depends on check_termination: 0 gives the fixed 100, while 10 gives 40, four
    // times the check interval.
    settings.rho = 0.1;
    settings.check_termination = 0;
    work = SetUpWorkspace(problem, settings, code);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(work->settings->adaptive_rho_interval, 100);
    settings.check_termination = 10;
    work = SetUpWorkspace(problem, settings, code);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(work->settings->adaptive_rho_interval, 40);
}

// The setup copies the data: changing or freeing the caller's arrays afterwards changes nothing.
TEST(Setup, DataIsCopied) {
    QpProblem problem = Base();
    c_int code = -1;
    Workspace work = SetUpWorkspace(problem, SmootherSettings(), code);
    ASSERT_EQ(code, 0);
    // The assignment replaces the arrays that setup was given, and the next two lines fill in
    // values that would change the answer completely: a solver still reading them would see a
    // negative diagonal in P and a huge q.
    problem = Base();
    problem.q = {1e6, 1e6};
    problem.P.x.assign(problem.P.x.size(), -5.0);
    ASSERT_EQ(osqp_solve(work.get()), 0);
    EXPECT_EQ(work->info->status_val, OSQP_SOLVED);
    // The expected point is that of the base problem: the first variable is stopped at its lower
    // bound 0, the second reaches its free minimum -1.
    EXPECT_NEAR(work->solution->x[0], 0.0, 1e-4);
    EXPECT_NEAR(work->solution->x[1], -1.0, 1e-4);
}

TEST(Settings, DefaultsOfTheInterface) {
    OSQPSettings s;
    // A fill pattern that matches none of the defaults exposes any checked field that the call
    // leaves unset; zeroed memory would hide a missing 0, as for polish or adaptive_rho_interval.
    std::memset(&s, 0xA5, sizeof(s));
    osqp_set_default_settings(&s);
    EXPECT_EQ(s.rho, 0.1);
    EXPECT_EQ(s.sigma, 1e-6);
    EXPECT_EQ(s.scaling, 10);
    EXPECT_EQ(s.adaptive_rho, 1);
    EXPECT_EQ(s.adaptive_rho_interval, 0);
    EXPECT_EQ(s.adaptive_rho_tolerance, 5.0);
    EXPECT_EQ(s.max_iter, 4000);
    EXPECT_EQ(s.eps_abs, 1e-3);
    EXPECT_EQ(s.eps_rel, 1e-3);
    EXPECT_EQ(s.eps_prim_inf, 1e-4);
    EXPECT_EQ(s.eps_dual_inf, 1e-4);
    EXPECT_EQ(s.alpha, 1.6);
    EXPECT_EQ(s.linsys_solver, QDLDL_SOLVER);
    EXPECT_EQ(s.delta, 1e-6);
    EXPECT_EQ(s.polish, 0);
    EXPECT_EQ(s.polish_refine_iter, 3);
    EXPECT_EQ(s.verbose, 1);
    EXPECT_EQ(s.scaled_termination, 0);
    EXPECT_EQ(s.check_termination, 25);
    EXPECT_EQ(s.warm_start, 1);
    SKIP_UNLESS_BUNDLED(true);
    EXPECT_STREQ(osqp_version(), "0.6.3");
}

}  // namespace
}  // namespace eis::qp::testing
