// osqp_solve and the warm starts allocate nothing: every buffer comes from osqp_setup, which takes
// them from a few large blocks. Counted by replacing the global allocation functions of this test
// program.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/support/PathProblem.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// The replaced operators below pair malloc with free by construction; GCC cannot see that through
// the replacement and flags the inlined pairs.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size > 0 ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++g_allocations;
    return std::malloc(size > 0 ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace eis::qp::testing {
namespace {

TEST(Allocation, SolveAndWarmStartAllocateNothing) {
    QpProblem problem = PathSmoothingProblem(15);
    c_int code = -1;
    const long beforeSetup = g_allocations.load();
    Workspace work = SetUpWorkspace(problem, SmootherSettings(), code);
    ASSERT_EQ(code, 0);
    ASSERT_GT(g_allocations.load(), beforeSetup);  // the counter sees the solver's buffers

    const long before = g_allocations.load();
    ASSERT_EQ(osqp_solve(work.get()), 0);  // includes a rho update and refactorisation
    EXPECT_GE(work->info->rho_updates, 1);
    ASSERT_EQ(osqp_warm_start(work.get(), work->solution->x, work->solution->y), 0);
    ASSERT_EQ(osqp_solve(work.get()), 0);
    EXPECT_EQ(g_allocations.load(), before);
}

// Setup takes the workspace and one arena block for all of its buffers (the back end's included),
// not a heap block per buffer; a second block only when the size estimate falls short.
TEST(Allocation, SetupTakesAFewBlocksNotOnePerBuffer) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under AddressSanitizer every buffer keeps a heap block of its own";
#endif
    for (const int frames : {15, 166}) {
        QpProblem problem = PathSmoothingProblem(frames);
        c_int code = -1;
        const long before = g_allocations.load();
        Workspace work = SetUpWorkspace(problem, SmootherSettings(), code);
        ASSERT_EQ(code, 0);
        EXPECT_LE(g_allocations.load() - before, 3) << frames << " frames";
    }
}

}  // namespace
}  // namespace eis::qp::testing
