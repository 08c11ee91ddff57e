#include "qpsolver/src/WorkspaceMemory.h"

#include <new>

#include "qpsolver/src/SolverState.h"

namespace eis::qp {
namespace {

// Bytes per row or variable and per non-zero of P and A that setup allocates, measured on the
// path-smoothing problems and the fixtures with a margin (copies, iterates, the reduced back end
// and its factor). A larger problem spills into a second block, which is harmless.
constexpr size_t kBytesPerDimension = 160;
constexpr size_t kBytesPerNonZero = 192;
constexpr size_t kBytesFixed = 4096;

size_t ExpectedBytes(const OSQPData& d) {
    const auto dims = static_cast<size_t>(d.n) + static_cast<size_t>(d.m);
    const auto nnz = static_cast<size_t>(d.P->p[d.n]) + static_cast<size_t>(d.A->p[d.n]);
    return kBytesFixed + kBytesPerDimension * dims + kBytesPerNonZero * nnz;
}

// Buffers are destroyed before the arena their memory belongs to (their destructors do not touch
// arena memory anyway).
struct StateWithArena final : OSQPSolverState {
    explicit StateWithArena(size_t bytes) : arena(bytes) {}
    Arena arena;
};

}  // namespace

OSQPSolverState* CreateState(const OSQPData& data) {
    return new (std::nothrow) StateWithArena(ExpectedBytes(data));
}

Arena& ArenaOf(OSQPSolverState& state) {
    return static_cast<StateWithArena&>(state).arena;
}

void DestroyState(OSQPSolverState* state) {
    delete static_cast<StateWithArena*>(state);
}

}  // namespace eis::qp
