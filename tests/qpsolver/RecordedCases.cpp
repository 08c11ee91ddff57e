/*
 * Builds the table of named solver runs that the recorder prints and the regression test replays.
 * Each entry is a closure, so building the table solves nothing; calling run() builds a new
 * problem, tunes the settings, sets up a workspace on the chosen backend, solves once or twice and
 * copies the result into an Outcome. Runs share no workspace, so they can be called in any order.
 * Problem data and solve order determine the iterates, so changing either for an existing case
 * invalidates its recorded outcome.
 */
#include "tests/qpsolver/RecordedCases.h"

#include <random>

#include "qpsolver/src/Backend.h"
#include "tests/support/PathProblem.h"

namespace eis::qp::testing {
namespace {

using Tune = std::function<void(OSQPSettings&)>;

// Serves as the default because the runner calls tune unconditionally, and an empty std::function
// would throw.
void NoTuning(OSQPSettings&) {}

QpProblem Fixture(const char* file) {
    QpProblem p;
    LoadFixture(file, p);
    return p;
}

// The first pinned row asks for a value outside that variable's box.
QpProblem InfeasiblePath(c_int frames) {
    QpProblem p = PathSmoothingProblem(frames);
    // The pinned rows are the last six, so this is the index of the first of them; the problem
    // must have at least six rows or the subtraction wraps around.
    const size_t pinned = p.l.size() - 6;
    // Both bounds move by the same amount, so the row keeps its width and l <= u. The conflict is
    // between rows, not within one.
    p.l[pinned] += 1.0;
    p.u[pinned] += 1.0;
    return p;
}

// P = 0, q = (-1, -1), x1 >= 0: unbounded below along (1, 1).
QpProblem DualInfeasible() {
    QpProblem p;
    p.P = CscMatrix::FromDense({{0, 0}, {0, 0}}, 2, /*upperOnly=*/true);
    p.A = CscMatrix::FromDense({{1, 0}}, 2, /*upperOnly=*/false);
    p.q = {-1, -1};
    p.l = {0};
    p.u = {OSQP_INFTY};
    return p;
}

// No constraint rows at all.
QpProblem Unconstrained() {
    QpProblem p;
    p.P = CscMatrix::FromDense({{2, 0}, {0, 4}}, 2, /*upperOnly=*/true);
    // With no rows to infer a width from, the column count 2 has to be passed explicitly. l and u
    // stay empty to match m = 0.
    p.A = CscMatrix::FromDense({}, 2, /*upperOnly=*/false);
    p.q = {-2, 2};
    return p;
}

// Copies everything out, since the workspace is released when the run returns. The certificate has
// m entries (delta_y) for a primal infeasible outcome, n entries (delta_x) for a dual infeasible
// one, and is empty otherwise. rho comes from the settings, where the solver leaves its adapted
// value.
Outcome Read(const OSQPWorkspace& work) {
    Outcome o;
    const c_int n = work.data->n;
    const c_int m = work.data->m;
    o.status = work.info->status_val;
    o.iter = work.info->iter;
    o.rhoUpdates = work.info->rho_updates;
    o.rho = work.settings->rho;
    o.x.assign(work.solution->x, work.solution->x + n);
    o.y.assign(work.solution->y, work.solution->y + m);
    if (o.status == OSQP_PRIMAL_INFEASIBLE || o.status == OSQP_PRIMAL_INFEASIBLE_INACCURATE) {
        o.certificate.assign(work.delta_y, work.delta_y + m);
    }
    if (o.status == OSQP_DUAL_INFEASIBLE || o.status == OSQP_DUAL_INFEASIBLE_INACCURATE) {
        o.certificate.assign(work.delta_x, work.delta_x + n);
    }
    return o;
}

// How the recorded solve follows the first one: not at all, a second solve as it stands, or warm
// started from the first solution (x and y, or x with y = 0).
enum class Then { kNothing, kSolveAgain, kWarmXY, kWarmXZeroY };

RecordedCase Case(std::string name, std::function<QpProblem()> make, Backend backend,
                  Tune tune = NoTuning, Then then = Then::kNothing) {
    // Captures by value, because the closure outlives the parameters of this function.
    return {std::move(name), [=] {
                QpProblem problem = make();
                OSQPSettings settings = SmootherSettings();
                tune(settings);
                OSQPWorkspace* raw = nullptr;
                // raw has no owner until setup succeeds, so the failure path cleans it up by hand
                // and returns a default Outcome with empty vectors.
                if (SetupWithBackend(&raw, problem.Data(), &settings, backend) != 0) {
                    osqp_cleanup(raw);
                    return Outcome{};
                }
                Workspace work(raw);
                osqp_solve(work.get());
                if (then == Then::kSolveAgain) {
                    // Reuses the same workspace, so only the warm_start setting decides whether
                    // this solve continues from the first. Read sees the result of the last solve
                    // only.
                    osqp_solve(work.get());
                }
                if (then == Then::kWarmXY || then == Then::kWarmXZeroY) {
                    // Takes copies, so the starting point does not alias solution arrays that
                    // belong to the workspace.
                    const std::vector<c_float> x(work->solution->x,
                                                 work->solution->x + problem.n());
                    std::vector<c_float> y(work->solution->y, work->solution->y + problem.m());
                    if (then == Then::kWarmXZeroY) {
                        // Zeroes the values but keeps the length m that the warm start reads.
                        y.assign(y.size(), 0.0);
                    }
                    osqp_warm_start(work.get(), x.data(), y.data());
                    osqp_solve(work.get());
                }
                return Read(*work);
            }};
}

QpProblem Camera45() {
    return Fixture("camera45.txt");
}
QpProblem Random10() {
    return Fixture("random10.txt");
}
std::function<QpProblem()> Path(c_int frames) {
    return [frames] { return PathSmoothingProblem(frames); };
}
// The path problem with a seeded change of cost and widened bounds (pinned rows kept).
std::function<QpProblem()> Varied(c_int frames, unsigned seed) {
    return [frames, seed] {
        QpProblem p = PathSmoothingProblem(frames);
        // The generator is created inside the closure, so every call yields the same problem for a
        // given seed. The draws run through q first, then lower and upper bound row by row;
        // reordering them changes the problem.
        std::mt19937 rng(seed);
        std::uniform_real_distribution<c_float> unit(0.0, 1.0);
        for (c_float& v : p.q) {
            // Shifts each cost entry by a value in [-1, 1).
            v += 2.0 * (unit(rng) - 0.5);
        }
        for (size_t i = 0; i < p.l.size(); ++i) {
            // Rows with equal bounds are skipped and consume no draws. Other rows only widen: l =
            // -1, u = 1 becomes l in (-1.02, -1] and u in [1, 1.01), so a feasible point stays
            // feasible.
            if (p.u[i] - p.l[i] > 1e-9) {
                p.l[i] -= 0.02 * unit(rng);
                p.u[i] += 0.01 * unit(rng);
            }
        }
        return p;
    };
}
Tune MaxIter(c_int iterations) {
    return [iterations](OSQPSettings& s) { s.max_iter = iterations; };
}

}  // namespace

const std::vector<RecordedCase>& RecordedCases() {
    constexpr Backend kAuto = Backend::kAutomatic;
    constexpr Backend kKkt = Backend::kKkt;
    // Names are the lookup keys into the recorded file, which is read word by word, so they must
    // be unique and free of spaces. They also become test names, which limits them to letters,
    // digits and underscores.
    static const std::vector<RecordedCase> cases = {
        Case("camera45", Camera45, kAuto),
        Case("camera45_kkt", Camera45, kKkt),
        Case("camera45_warm_xy", Camera45, kAuto, NoTuning, Then::kWarmXY),
        Case("camera45_warm_x", Camera45, kAuto, NoTuning, Then::kWarmXZeroY),
        Case("camera45_max_iter_50", Camera45, kAuto, MaxIter(50)),
        Case("camera45_max_iter_110", Camera45, kAuto, MaxIter(110)),
        Case("random10", Random10, kAuto),
        Case("random10_max_iter_140", Random10, kAuto, MaxIter(140)),
        Case("path15", Path(15), kAuto),
        Case("path15_kkt", Path(15), kKkt),
        Case("path15_warm_xy", Path(15), kAuto, NoTuning, Then::kWarmXY),
        Case("path15_max_iter_110", Path(15), kAuto, MaxIter(110)),
        Case("path60", Path(60), kAuto),
        Case("path166", Path(166), kAuto),
        Case("path166_kkt", Path(166), kKkt),
        Case("path166_warm_xy", Path(166), kAuto, NoTuning, Then::kWarmXY),
        Case(
            "path15_primal_infeasible", [] { return InfeasiblePath(15); }, kAuto),
        Case(
            "path15_primal_infeasible_kkt", [] { return InfeasiblePath(15); }, kKkt),
        Case("dual_infeasible", DualInfeasible, kAuto),
        Case("unconstrained", Unconstrained, kAuto),
        Case("path15_no_termination_checks", Path(15), kAuto,
             [](OSQPSettings& s) {
                 // With checks disabled the loop cannot stop early, so max_iter fixes the
                 // iteration count at 250.
                 s.check_termination = 0;
                 s.max_iter = 250;
             }),
        Case("path15_scaled_termination", Path(15), kAuto,
             [](OSQPSettings& s) { s.scaled_termination = 1; }),
        Case("path15_scaling_off", Path(15), kAuto, [](OSQPSettings& s) { s.scaling = 0; }),
        Case(
            "path15_cold_starts", Path(15), kAuto, [](OSQPSettings& s) { s.warm_start = 0; },
            Then::kSolveAgain),
        Case("path15_solved_twice", Path(15), kAuto, NoTuning, Then::kSolveAgain),
        Case("path23_varied", Varied(23, 1), kAuto),
        Case("path23_varied_kkt", Varied(23, 1), kKkt),
        Case("path41_varied", Varied(41, 2), kAuto),
    };
    return cases;
}

}  // namespace eis::qp::testing
