/*
 * Keeps one pattern analysis per thread, packed into a single block that the next one overwrites.
 * Store copies the pattern and its analysis in the order the header's accessors compute their
 * offsets, and Recall hands the cache back only if the pattern matches entry for entry. No locking
 * is needed, since each thread reaches only its own instance.
 */
#include "qpsolver/src/AnalysisCache.h"

#include <algorithm>
#include <new>

namespace eis::qp {
namespace {

AnalysisCache& OfThisThread() {
    thread_local AnalysisCache cache;
    return cache;
}

}  // namespace

bool AnalysisCache::Holds(Index dim, const Index* p, const Index* i) const {
    // An empty cache has m_dim -1, so it fails here before m_block is read.
    if (dim != m_dim || p[dim] != m_nnz) {
        return false;
    }
    const Index* stored = m_block.get();
    return std::equal(p, p + dim + 1, stored) && std::equal(i, i + m_nnz, stored + dim + 1);
}

const AnalysisCache* AnalysisCache::Recall(Index dim, const Index* p, const Index* i) {
    const AnalysisCache& cache = OfThisThread();
    // The pointer's contents last only until this thread's next Store.
    return cache.Holds(dim, p, i) ? &cache : nullptr;
}

void AnalysisCache::Store(Index dim, const Index* p, const Index* i, const Index* perm,
                          const Index* parent, const Index* lnz, bool natural,
                          const LdlOrder& order, const Substitution& laidOut) {
    AnalysisCache& cache = OfThisThread();
    const Index nnz = p[dim];
    const Index lnzTotal = order.ptr[dim];
    // With dim 2, lnzTotal 1 and 8-byte Index, the row order's 5 entries take 20 bytes, rounded up
    // with the lay-out to whole Index units.
    const size_t bytes =
        sizeof(int32_t) * static_cast<size_t>(dim + 1 + 2 * lnzTotal) + laidOut.LayoutBytes();
    const size_t size =
        static_cast<size_t>(dim + 1 + nnz + 3 * dim) + (bytes + sizeof(Index) - 1) / sizeof(Index);
    cache.m_dim = -1;  // nothing held while the block is rewritten
    if (size > cache.m_capacity) {
        cache.m_block.reset(new (std::nothrow) Index[size]);
        // On failure m_dim stays -1, so Recall misses.
        cache.m_capacity = cache.m_block ? size : 0;
        if (!cache.m_block) {
            return;
        }
    }
    Index* out = cache.m_block.get();
    out = std::copy(p, p + dim + 1, out);
    out = std::copy(i, i + nnz, out);
    out = std::copy(perm, perm + dim, out);
    out = std::copy(parent, parent + dim, out);
    out = std::copy(lnz, lnz + dim, out);
    auto* ordered = reinterpret_cast<int32_t*>(out);
    ordered = std::copy(order.ptr, order.ptr + dim + 1, ordered);
    ordered = std::copy(order.col, order.col + lnzTotal, ordered);
    ordered = std::copy(order.slot, order.slot + lnzTotal, ordered);
    laidOut.SaveLayout(reinterpret_cast<unsigned char*>(ordered));
    cache.m_dim = dim;
    cache.m_lnzTotal = lnzTotal;
    cache.m_nnz = nnz;
    cache.m_natural = natural;
}

}  // namespace eis::qp
