// The two triangular substitutions of an LDL' solve, laid out for speed once the pattern of L is
// known: L y = b row by row (forward), then y <- D^-1 y, then L' y = y column by column
// (backward).
//
// The solve works on a relabelled vector: entry e of the factor lives at PositionOf(e), the
// position of e in one dependency order of the forward sweep (by level: every entry after the
// ones it needs, and entries of one level, which are independent, side by side so that several
// chains of dependent operations are in flight at once). The forward sweep runs through the
// positions upwards, the backward sweep downwards; so both stream through their terms, the
// scaling by D^-1 and the pointers, and the caller folds the relabelling into its own passes.
// The terms of an entry are subtracted in the order their values become final (oldest first),
// which keeps the newest dependency, the one that holds up the entry, last on its chain.
#pragma once

#include <suitesparse/SuiteSparse_config.h>

#include <cstddef>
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
    // False when out of memory (for its work space).
    bool Lay(const Index* Lp, const Index* Li);
    // The lay-out as bytes, for a cache of analyses: SaveLayout writes LayoutBytes() bytes of a
    // laid-out substitution, LoadLayout reads them into one allocated for the same dim and nnz,
    // which is then laid out as that one was.
    size_t LayoutBytes() const;
    void SaveLayout(unsigned char* out) const;
    void LoadLayout(const unsigned char* in);
    // Position of factor entry e in the vector Solve works on (valid after Lay).
    Index PositionOf(Index e) const { return m_position[e]; }
    // Takes the values of L (same pattern as laid out) and of D.
    void SetValues(const c_float* Lx, const c_float* D);
    // y <- L'^-1 D^-1 L^-1 y, y relabelled as PositionOf says.
    void Solve(c_float* y) const;
    // Longest run of consecutive positions before an entry's newest term that a band kernel
    // takes without indices: a band of width kMaxBlock + 1 is solved by those kernels throughout.
    static constexpr int32_t kMaxBlock = 16;

  private:
    // One substitution on the relabelled vector: entry k of the sweep gets terms ptr[k] ..
    // ptr[k + 1] - 1, each val * y[col]. Consecutive entries are grouped into runs: entries of
    // one short length, which take an unrolled kernel, or entries longer than kMaxFixed of any
    // length, whose terms just before the newest mostly lie at consecutive positions (a block).
    //
    // A run of short entries is a band when every entry has its terms at the same distances from
    // its own position, the newest at most kMaxCarry entries back (a banded factor, or several
    // interleaved by level). Its newest term is then the value the run itself computed a fixed
    // number of entries before: the band kernel carries it in a register instead of storing and
    // reloading it, which takes the store forwarding off the chain of dependent operations.
    //
    // A run of long entries is a wide band's when every entry's newest term is the entry just
    // before it and its other terms the same number of positions just before that: that kernel
    // reads no index at all and carries the newest term in a register.
    struct Sweep {
        Buffer<int32_t> ptr, col;
        Buffer<c_float> val;
        Buffer<Index> slot;                 // position in L -> term index
        Buffer<int32_t> runEnd, runLength;  // run r: entries runEnd[r - 1] .. runEnd[r] - 1
        Buffer<int8_t> runCarry;  // band r: distance (in entries) of the newest term; else 0
        // Long run r of a band: every entry's other terms are the runBlock[r] positions just
        // before its newest one. Otherwise 0.
        Buffer<int8_t> runBlock;
        Buffer<int32_t> runOffset;  // band r: term u at position + runOffset[kMaxFixed * r + u]
        // Band r of interleaved chains (its newest term 2 .. kMaxCarry entries back, its other
        // terms in the groups of that many entries just before) keeps its values in lanes: see
        // LayLanes.
        Buffer<int8_t> runLanes;
        int32_t runs = 0;
        // Long entry k: its terms block[k] .. ptr[k + 1] - 2 lie at consecutive positions.
        Buffer<int32_t> block;
        bool Allocate(size_t dim, size_t nnz);
        void GroupRuns(Index dim, bool backward);
        void FindBlocks(Index dim, int32_t step);
        // relabel: work of nnz entries.
        void LayLanes(Index nnz, bool backward, int32_t* relabel);

      private:
        int32_t Length(Index k) const { return ptr[k + 1] - ptr[k]; }
        int32_t Carry(Index k, Index position) const;
        bool ContinuesBand(Index k, bool backward) const;
        void Append(Index k, int32_t length, int8_t carry, int8_t blockLength);
    };
    static constexpr int32_t kMaxFixed = 4;  // longest entry with its own kernel
    static constexpr int32_t kLong = -1;     // run length of the longer entries (any length)
    static constexpr int32_t kMaxCarry = 4;  // farthest newest term a band kernel carries
    static constexpr Index kMinBand = 8;     // a shorter band stays in an indexed run
    // Work of Lay.
    struct LayWork {
        Buffer<Index> level, counts, termCount, cursor;
        Buffer<Index> source;  // forward term -> position in L
        Buffer<int32_t> scratch, relabel;
        bool Allocate(size_t dim, size_t nnz);
    };
    template <bool kBackward>
    void Run(const Sweep& sweep, c_float* y) const;
    void LayForward(const Index* Lp, const Index* Li, LayWork& work);
    void LayBackward(const Index* Lp, LayWork& work);
    // f(data, count) on every array of the lay-out (and its run counts), in one fixed order.
    template <typename Self, typename F>
    static void ForEachLayoutArray(Self& self, F&& f);

    Index m_dim = 0;
    Index m_nnz = 0;
    Sweep m_forward, m_backward;
    Buffer<Index> m_position;  // factor entry -> position
    Buffer<int32_t> m_order;   // position -> factor entry
    Buffer<c_float> m_dinv;    // D^-1 by position
};

}  // namespace eis::qp
