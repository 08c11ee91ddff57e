#include "qpsolver/src/BandOrder.h"

#include "qpsolver/src/Buffer.h"

namespace eis::qp {
namespace {

using Index = OrderIndex;

// The pattern as an undirected graph without the diagonal: neighbours of v at
// adj[start[v]] .. adj[start[v + 1] - 1].
struct Graph {
    Buffer<Index> start, adj;
    Index Degree(Index v) const { return start[v + 1] - start[v]; }
};

bool BuildGraph(Index dim, const Index* p, const Index* i, Graph& g) {
    const auto size = static_cast<size_t>(dim);
    Buffer<Index> cursor;
    if (!g.start.Allocate(size + 1) || !cursor.Allocate(size)) {
        return false;
    }
    for (Index j = 0; j < dim; ++j) {
        for (Index k = p[j]; k < p[j + 1]; ++k) {
            if (i[k] != j) {
                ++g.start[i[k] + 1];
                ++g.start[j + 1];
            }
        }
    }
    for (Index v = 0; v < dim; ++v) {
        g.start[v + 1] += g.start[v];
        cursor[v] = g.start[v];
    }
    if (!g.adj.Allocate(static_cast<size_t>(g.start[dim]))) {
        return false;
    }
    for (Index j = 0; j < dim; ++j) {
        for (Index k = p[j]; k < p[j + 1]; ++k) {
            if (i[k] != j) {
                g.adj[cursor[i[k]]++] = j;
                g.adj[cursor[j]++] = i[k];
            }
        }
    }
    return true;
}

// Breadth first from root through the nodes not placed yet, into queue from `begin`; with
// byDegree the new neighbours of a node join in increasing degree. mark[v] == stamp: reached in
// this search. Returns the end of the queue; lastLevel receives where the deepest level starts in
// it, depth the number of levels.
struct Search {
    const Graph& g;
    const Index* placed;  // placed[v] != 0: ordered with an earlier part
    Index* mark;
    Index* queue;

    Index Run(Index root, Index begin, Index stamp, bool byDegree, Index& lastLevel,
              Index& depth) const {
        Index end = begin;
        queue[end++] = root;
        mark[root] = stamp;
        Index levelBegin = begin;
        depth = 0;
        lastLevel = begin;
        while (levelBegin < end) {
            const Index levelEnd = end;
            lastLevel = levelBegin;
            for (Index q = levelBegin; q < levelEnd; ++q) {
                const Index first = end;
                for (Index e = g.start[queue[q]]; e < g.start[queue[q] + 1]; ++e) {
                    const Index w = g.adj[e];
                    if (mark[w] != stamp && placed[w] == 0) {
                        mark[w] = stamp;
                        queue[end++] = w;
                    }
                }
                for (Index a = first + 1; byDegree && a < end; ++a) {  // few neighbours each
                    const Index w = queue[a];
                    Index b = a;
                    for (; b > first && g.Degree(queue[b - 1]) > g.Degree(w); --b) {
                        queue[b] = queue[b - 1];
                    }
                    queue[b] = w;
                }
            }
            levelBegin = levelEnd;
            ++depth;
        }
        return end;
    }
};

// A node far from the rest of its part (George and Liu): from seed, repeatedly to the deepest
// level's node of least degree while that deepens the search.
Index FarNode(const Search& search, Index seed, Index begin, Index& stamp) {
    Index root = seed;
    Index lastLevel = 0;
    Index depth = 0;
    Index end = search.Run(root, begin, ++stamp, false, lastLevel, depth);
    for (int round = 0; round < 8; ++round) {
        Index candidate = search.queue[lastLevel];
        for (Index q = lastLevel; q < end; ++q) {
            if (search.g.Degree(search.queue[q]) < search.g.Degree(candidate)) {
                candidate = search.queue[q];
            }
        }
        Index candidateLast = 0;
        Index candidateDepth = 0;
        const Index candidateEnd =
            search.Run(candidate, begin, ++stamp, false, candidateLast, candidateDepth);
        if (candidateDepth <= depth) {
            break;
        }
        root = candidate;
        depth = candidateDepth;
        lastLevel = candidateLast;
        end = candidateEnd;
    }
    return root;
}

}  // namespace

bool BandOrder(Index dim, const Index* p, const Index* i, Index* perm) {
    Graph g;
    Buffer<Index> placed, mark, queue;
    const auto size = static_cast<size_t>(dim);
    if (!BuildGraph(dim, p, i, g) || !placed.Allocate(size) || !mark.Allocate(size) ||
        !queue.Allocate(size)) {
        return false;
    }
    for (Index v = 0; v < dim; ++v) {
        mark[v] = -1;
    }
    const Search search{g, placed.data(), mark.data(), queue.data()};
    Index stamp = 0;
    Index count = 0;  // nodes ordered so far, at queue[0 .. count)
    Index seed = 0;
    while (count < dim) {
        while (placed[seed] != 0) {
            ++seed;  // the first node of a part not ordered yet
        }
        const Index root = FarNode(search, seed, count, stamp);
        Index lastLevel = 0;
        Index depth = 0;
        const Index end = search.Run(root, count, ++stamp, true, lastLevel, depth);
        for (Index q = count; q < end; ++q) {
            placed[queue[q]] = 1;
        }
        count = end;
    }
    for (Index k = 0; k < dim; ++k) {
        perm[dim - 1 - k] = queue[k];
    }
    return true;
}

bool ProfileOf(Index dim, const Index* p, const Index* i, const Index* perm, BandProfile& profile) {
    Buffer<Index> position, first;
    const auto size = static_cast<size_t>(dim);
    if (!position.Allocate(size) || !first.Allocate(size)) {
        return false;
    }
    for (Index k = 0; k < dim; ++k) {
        position[perm[k]] = k;
        first[k] = k;
    }
    profile = BandProfile{};
    for (Index j = 0; j < dim; ++j) {
        for (Index k = p[j]; k < p[j + 1]; ++k) {
            const Index a = position[i[k]];
            const Index b = position[j];
            const Index row = a > b ? a : b;
            const Index column = a < b ? a : b;
            first[row] = column < first[row] ? column : first[row];
            profile.bandwidth = row - column > profile.bandwidth ? row - column : profile.bandwidth;
        }
    }
    for (Index k = 0; k < dim; ++k) {
        profile.envelope += k - first[k];
    }
    return true;
}

}  // namespace eis::qp
