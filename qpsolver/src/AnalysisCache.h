// The ordering, symbolic factorisation, the numeric factorisation's row order and the
// substitutions' lay-out of the last matrix pattern a thread analysed, so that the next window of
// a stream, whose KKT pattern is the same, skips finding them. Keyed on the exact pattern
// (dimension, column starts and every row index); another pattern is analysed afresh. All of them
// depend on the pattern only, so a recalled analysis is the one a fresh analysis would give, and
// the factors and solves are the same bit for bit.
#pragma once

#include <suitesparse/SuiteSparse_config.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "qpsolver/src/LdlNumeric.h"
#include "qpsolver/src/Substitution.h"

namespace eis::qp {

class AnalysisCache {
  public:
    using Index = SuiteSparse_long;

    // The analysis of the dim x dim pattern (p, i) this thread stored last, or nullptr.
    static const AnalysisCache* Recall(Index dim, const Index* p, const Index* i);
    // Keeps this analysis for this thread's next one; keeps nothing when the memory cannot be had
    // (it grows only, one block, allocated outside any solver arena).
    static void Store(Index dim, const Index* p, const Index* i, const Index* perm,
                      const Index* parent, const Index* lnz, bool natural, const LdlOrder& order,
                      const Substitution& laidOut);

    // Each dim entries: perm[k] = original index at position k; the elimination tree and the
    // column counts of L in that order.
    const Index* Perm() const { return m_block.get() + PermOffset(); }
    const Index* Parent() const { return Perm() + m_dim; }
    const Index* Lnz() const { return Parent() + m_dim; }
    // The matrix's own order (perm the identity, no permutation of the entries).
    bool Natural() const { return m_natural; }
    // The factorisation's row order (L has m_lnzTotal entries).
    LdlOrder RowOrder() const {
        const auto* ptr = reinterpret_cast<const int32_t*>(Lnz() + m_dim);
        return LdlOrder{ptr, ptr + m_dim + 1, ptr + m_dim + 1 + m_lnzTotal};
    }
    // The substitutions' lay-out, for Substitution::LoadLayout.
    const unsigned char* Layout() const {
        return reinterpret_cast<const unsigned char*>(RowOrder().slot + m_lnzTotal);
    }

  private:
    bool Holds(Index dim, const Index* p, const Index* i) const;
    size_t PermOffset() const { return static_cast<size_t>(m_dim + 1 + m_nnz); }

    // p, i, perm, parent, lnz, then the row order (32-bit) and the lay-out's bytes
    std::unique_ptr<Index[]> m_block;
    size_t m_capacity = 0;
    Index m_dim = -1;
    Index m_nnz = 0;
    Index m_lnzTotal = 0;  // entries of L
    bool m_natural = false;
};

}  // namespace eis::qp
