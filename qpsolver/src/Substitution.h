// The two triangular substitutions of an LDL' solve, laid out for speed once the pattern of L is
// known: L x = b row by row (forward), then x <- D^-1 x, then L' x = x column by column
// (backward). Entries are processed in an order by dependency level, so that neighbouring ones
// are mostly independent and several chains of dependent operations are in flight at once, and
// their terms are stored in that order with 32-bit indices, so the solve streams through memory.
// Each entry's own terms are subtracted in the order of the plain column-oriented substitutions
// (increasing column forward, increasing row backward): the result is the same bit for bit.
#pragma once

#include <suitesparse/SuiteSparse_config.h>

#include <cstdint>

#include "qpsolver/include/osqp.h"
#include "qpsolver/src/Buffer.h"

namespace eis::qp {

class Substitution {
  public:
    using Index = SuiteSparse_long;  // the factor's index type (column pointers, row indices)

    // Room for a dim x dim L with nnz entries. False when out of memory or too large for 32-bit
    // indices.
    bool Allocate(Index dim, Index nnz);
    // Lays out the unit lower L of pattern (Lp, Li), entries of a column in increasing row order.
    void Lay(const Index* Lp, const Index* Li);
    // Takes the values of L (same pattern as built).
    void SetValues(const c_float* Lx);
    // x <- L'^-1 D^-1 L^-1 x.
    void Solve(c_float* x, const c_float* Dinv) const;

  private:
    // One substitution: entry order[k] gets terms ptr[k] .. ptr[k + 1] - 1, each val * x[col].
    struct Sweep {
        Buffer<int32_t> order, ptr, col;
        Buffer<c_float> val;
        Buffer<Index> slot;  // position in L -> term index
        bool Allocate(size_t dim, size_t nnz);
        // Entries sorted by (level, count); ptr from the counts; position[e] = first term of e.
        void Order(const Index* level, const Index* count, Index dim, Buffer<Index>& counts,
                   int32_t* scratch, Index* position);
    };
    void LayForward(const Index* Lp, const Index* Li);
    void LayBackward(const Index* Lp, const Index* Li);

    Index m_dim = 0;
    Index m_nnz = 0;
    Sweep m_forward, m_backward;
    Buffer<Index> m_level, m_counts, m_rowCount, m_position;  // work of Lay
    Buffer<Index> m_source;  // forward term -> position in L
    Buffer<int32_t> m_scratch;
};

}  // namespace eis::qp
