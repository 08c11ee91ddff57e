// A workspace is created together with the arena its buffers come from, and destroyed with it.
#pragma once

#include "qpsolver/include/osqp.h"
#include "qpsolver/src/Arena.h"

struct OSQPSolverState;

namespace eis::qp {

// A default-constructed state whose arena is sized for the data; nullptr when out of memory.
OSQPSolverState* CreateState(const OSQPData& data);
// Open an Arena::Scope on it while allocating the state's buffers.
Arena& ArenaOf(OSQPSolverState& state);
// Destroys a state from CreateState (nullptr is ignored).
void DestroyState(OSQPSolverState* state);

}  // namespace eis::qp
