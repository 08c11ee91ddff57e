#include "qpsolver/src/Substitution.h"

#include <cstring>
#include <initializer_list>
#include <limits>

#include "qpsolver/src/Pair.h"

namespace eis::qp {
namespace {

using Index = Substitution::Index;

// Stable counting sort of `input` (or 0 .. dim - 1 when null) by key, keys in [0, dim].
void SortByKey(const Index* key, const int32_t* input, Index dim, Buffer<Index>& counts,
               int32_t* order) {
    for (Index k = 0; k <= dim + 1; ++k) {
        counts[k] = 0;
    }
    for (Index k = 0; k < dim; ++k) {
        ++counts[key[k] + 1];
    }
    for (Index k = 0; k <= dim; ++k) {
        counts[k + 1] += counts[k];
    }
    for (Index k = 0; k < dim; ++k) {
        const int32_t e = input != nullptr ? input[k] : static_cast<int32_t>(k);
        order[counts[key[e]]++] = e;
    }
}

}  // namespace

bool Substitution::Sweep::Allocate(size_t dim, size_t nnz) {
    return ptr.Allocate(dim + 1) && col.Allocate(nnz) && val.Allocate(nnz) && slot.Allocate(nnz) &&
           runEnd.Allocate(dim) && runLength.Allocate(dim) && runCarry.Allocate(dim) &&
           runBlock.Allocate(dim) && runLanes.Allocate(dim) &&
           runOffset.Allocate(dim * kMaxFixed) && block.Allocate(dim);
}

bool Substitution::LayWork::Allocate(size_t dim, size_t nnz) {
    return level.Allocate(dim) && counts.Allocate(dim + 2) && termCount.Allocate(dim) &&
           cursor.Allocate(dim) && source.Allocate(nnz) && scratch.Allocate(dim) &&
           relabel.Allocate(nnz);
}

// The block of a long entry: the longest run of terms just before the last (the newest) whose
// positions step by `step` from one term to the next and end next to the newest's.
void Substitution::Sweep::FindBlocks(Index dim, int32_t step) {
    for (Index k = 0; k < dim; ++k) {
        const int32_t last = ptr[k + 1] - 1;
        if (last - ptr[k] < kMaxFixed) {
            continue;  // short entries take the fixed kernels
        }
        int32_t t = last;
        while (t > ptr[k] && col[t - 1] == col[last] - step * (last - t + 1)) {
            --t;
        }
        block[k] = t;
    }
}

// How many entries back a short entry k at `position` finds its newest term, when that is 1 ..
// kMaxCarry; else 0. Forward the terms lie below the position, backward above it; either way
// they were computed before.
int32_t Substitution::Sweep::Carry(Index k, Index position) const {
    const int32_t length = Length(k);
    if (length == 0 || length > kMaxFixed) {
        return 0;
    }
    const Index distance = col[ptr[k + 1] - 1] - position;
    const Index back = distance < 0 ? -distance : distance;
    return back <= kMaxCarry ? static_cast<int32_t>(back) : 0;
}

// Entry k has the short length of entry k - 1 and its terms at the same distances from its
// position (entry k of the forward sweep sits at position k, of the backward one at dim - 1 - k).
bool Substitution::Sweep::ContinuesBand(Index k, bool backward) const {
    const int32_t length = Length(k);
    if (length == 0 || length > kMaxFixed || Length(k - 1) != length) {
        return false;
    }
    const int32_t step = backward ? -1 : 1;  // position of entry k minus that of entry k - 1
    for (int32_t u = 0; u < length; ++u) {
        if (col[ptr[k] + u] - col[ptr[k - 1] + u] != step) {
            return false;
        }
    }
    return true;
}

// Entry k joins the last run when that has its length, carry and block and neither is a band (a
// band is appended whole, by its last entry), else opens a run.
void Substitution::Sweep::Append(Index k, int32_t length, int8_t carry, int8_t blockLength) {
    const bool band = length != kLong && carry != 0;
    if (band || runs == 0 || runLength[runs - 1] != length || runCarry[runs - 1] != carry ||
        runBlock[runs - 1] != blockLength) {
        runLength[runs] = length;
        runCarry[runs] = carry;
        runBlock[runs] = blockLength;
        runLanes[runs] = 0;
        ++runs;
    }
    runEnd[runs - 1] = static_cast<int32_t>(k + 1);
}

// A run: consecutive entries of one short length, or consecutive long entries; a stretch of at
// least kMinBand entries of one band with a carried newest term is a run of its own.
void Substitution::Sweep::GroupRuns(Index dim, bool backward) {
    runs = 0;
    Index k = 0;
    while (k < dim) {
        Index end = k + 1;
        while (end < dim && ContinuesBand(end, backward)) {
            ++end;
        }
        const Index position = backward ? dim - 1 - k : k;
        const int32_t carry = Carry(k, position);
        if (end - k >= kMinBand && carry != 0) {
            // Lanes when term u lies in the group (of carry entries) length - u groups back, as
            // in interleaved chains: the terms fill the groups just before the entry's own.
            bool lanes = carry > 1;
            const int32_t length = Length(k);
            for (int32_t u = 0; u < length; ++u) {
                const auto offset = static_cast<int32_t>(col[ptr[k] + u] - position);
                runOffset[kMaxFixed * runs + u] = offset;
                lanes = lanes && offset == (backward ? 1 : -1) * (length - u) * carry;
            }
            Append(end - 1, Length(k), static_cast<int8_t>(carry), 0);
            runLanes[runs - 1] = lanes ? 1 : 0;
            k = end;
            continue;
        }
        for (; k < end; ++k) {
            const int32_t terms = Length(k);
            if (terms <= kMaxFixed) {
                Append(k, terms, 0, 0);
                continue;
            }
            // A long entry is a wide band's when its newest term is the entry just before it and
            // all its other terms are the block just before that.
            const Index at = backward ? dim - 1 - k : k;
            const Index distance = col[ptr[k + 1] - 1] - at;
            const int32_t blockLength = terms - 1;
            const bool banded =
                (distance == 1 || distance == -1) && block[k] == ptr[k] && blockLength <= kMaxBlock;
            Append(k, kLong, 0, banded ? static_cast<int8_t>(blockLength) : 0);
        }
    }
}

bool Substitution::Allocate(Index dim, Index nnz) {
    m_dim = dim;
    m_nnz = nnz;
    if (dim >= std::numeric_limits<int32_t>::max() || nnz >= std::numeric_limits<int32_t>::max()) {
        return false;
    }
    const auto n = static_cast<size_t>(dim);
    const auto terms = static_cast<size_t>(nnz);
    return m_position.Allocate(n) && m_order.Allocate(n) && m_dinv.Allocate(n) &&
           m_forward.Allocate(n, terms) && m_backward.Allocate(n, terms);
}

// A band run of W interleaved chains takes its entries W at a time (a group), one entry of each
// chain, at W consecutive positions. Lane l of a group is the chain at the group's lowest
// position + l (forward entry l of the group, backward entry W - 1 - l). Its values are laid out
// term by term, the lanes side by side: term u of lane l at u * W + l from the group's first
// value, so that two lanes load their values, their terms (the pairs of the groups just before)
// and their right-hand sides as pairs. The entries after the last whole group keep the layout of
// the others, entry after entry.
void Substitution::Sweep::LayLanes(Index nnz, bool backward, int32_t* relabel) {
    for (Index t = 0; t < nnz; ++t) {
        relabel[t] = static_cast<int32_t>(t);
    }
    Index k0 = 0;
    for (int32_t r = 0; r < runs; ++r) {
        const Index k1 = runEnd[r];
        const int32_t n = runLength[r];
        const int32_t w = runCarry[r];
        for (Index g = 0; runLanes[r] != 0 && g < (k1 - k0) / w; ++g) {
            const int32_t first = static_cast<int32_t>(ptr[k0] + g * w * n);
            for (int32_t e = 0; e < w; ++e) {
                const int32_t lane = backward ? w - 1 - e : e;
                for (int32_t u = 0; u < n; ++u) {
                    relabel[first + e * n + u] = first + u * w + lane;
                }
            }
        }
        k0 = k1;
    }
    for (Index p = 0; p < nnz; ++p) {
        slot[p] = relabel[slot[p]];
    }
}

bool Substitution::Lay(const Index* Lp, const Index* Li) {
    LayWork work;
    if (!work.Allocate(static_cast<size_t>(m_dim), static_cast<size_t>(m_nnz))) {
        return false;
    }
    LayForward(Lp, Li, work);
    LayBackward(Lp, work);
    m_forward.FindBlocks(m_dim, 1);
    m_backward.FindBlocks(m_dim, -1);
    m_forward.GroupRuns(m_dim, false);
    m_backward.GroupRuns(m_dim, true);
    m_forward.LayLanes(m_nnz, false, work.relabel.data());
    m_backward.LayLanes(m_nnz, true, work.relabel.data());
    return true;
}

template <typename Self, typename F>
void Substitution::ForEachLayoutArray(Self& self, F&& f) {
    for (auto* sweep : {&self.m_forward, &self.m_backward}) {
        f(sweep->ptr.data(), sweep->ptr.size());
        f(sweep->col.data(), sweep->col.size());
        f(sweep->slot.data(), sweep->slot.size());
        f(sweep->runEnd.data(), sweep->runEnd.size());
        f(sweep->runLength.data(), sweep->runLength.size());
        f(sweep->runCarry.data(), sweep->runCarry.size());
        f(sweep->runBlock.data(), sweep->runBlock.size());
        f(sweep->runOffset.data(), sweep->runOffset.size());
        f(sweep->runLanes.data(), sweep->runLanes.size());
        f(sweep->block.data(), sweep->block.size());
        f(&sweep->runs, size_t{1});
    }
    f(self.m_position.data(), self.m_position.size());
    f(self.m_order.data(), self.m_order.size());
}

size_t Substitution::LayoutBytes() const {
    size_t bytes = 0;
    ForEachLayoutArray(
        *this, [&bytes](const auto* data, size_t count) { bytes += count * sizeof(*data); });
    return bytes;
}

void Substitution::SaveLayout(unsigned char* out) const {
    ForEachLayoutArray(*this, [&out](const auto* data, size_t count) {
        const size_t bytes = count * sizeof(*data);
        std::memcpy(out, data, bytes);
        out += bytes;
    });
}

void Substitution::LoadLayout(const unsigned char* in) {
    ForEachLayoutArray(*this, [&in](auto* data, size_t count) {
        const size_t bytes = count * sizeof(*data);
        std::memcpy(data, in, bytes);
        in += bytes;
    });
}

// Row i needs the rows j of its entries (all before it): level[i] = 1 + the deepest of them.
// Positions by level, and inside a level by number of terms, so the length of the inner loop
// rarely changes from one entry to the next.
void Substitution::LayForward(const Index* Lp, const Index* Li, LayWork& work) {
    const Index dim = m_dim;
    Index* level = work.level.data();
    Index* rowCount = work.termCount.data();
    for (Index k = 0; k < dim; ++k) {
        level[k] = 0;
        rowCount[k] = 0;
    }
    for (Index j = 0; j < dim; ++j) {
        for (Index p = Lp[j]; p < Lp[j + 1]; ++p) {
            const Index i = Li[p];
            level[i] = level[j] + 1 > level[i] ? level[j] + 1 : level[i];
            ++rowCount[i];
        }
    }
    SortByKey(rowCount, nullptr, dim, work.counts, work.scratch.data());
    SortByKey(level, work.scratch.data(), dim, work.counts, m_order.data());
    int32_t* ptr = m_forward.ptr.data();
    ptr[0] = 0;
    for (Index k = 0; k < dim; ++k) {
        const int32_t e = m_order[k];
        m_position[e] = k;
        work.cursor[k] = ptr[k];
        ptr[k + 1] = static_cast<int32_t>(ptr[k] + rowCount[e]);
    }
    // Columns by increasing position append each row's terms in increasing position: the
    // order in which the sweep finishes them.
    for (Index c = 0; c < dim; ++c) {
        const int32_t j = m_order[c];
        for (Index p = Lp[j]; p < Lp[j + 1]; ++p) {
            const Index t = work.cursor[m_position[Li[p]]]++;
            m_forward.col[t] = static_cast<int32_t>(c);
            m_forward.slot[p] = t;
            work.source[t] = p;
        }
    }
}

// Entry k of the backward sweep is the column at position dim - 1 - k; it needs the rows of
// that column, all at higher positions. Reads the rows from the forward lay-out.
void Substitution::LayBackward(const Index* Lp, LayWork& work) {
    const Index dim = m_dim;
    int32_t* ptr = m_backward.ptr.data();
    ptr[0] = 0;
    for (Index k = 0; k < dim; ++k) {
        const int32_t j = m_order[dim - 1 - k];
        work.cursor[k] = ptr[k];
        ptr[k + 1] = static_cast<int32_t>(ptr[k] + (Lp[j + 1] - Lp[j]));
    }
    // Rows by decreasing position append each column's terms in decreasing position, again the
    // order in which the sweep finishes them.
    const int32_t* forwardPtr = m_forward.ptr.data();
    for (Index r = dim - 1; r >= 0; --r) {
        for (int32_t s = forwardPtr[r]; s < forwardPtr[r + 1]; ++s) {
            const Index t = work.cursor[dim - 1 - m_forward.col[s]]++;
            m_backward.col[t] = static_cast<int32_t>(r);
            m_backward.slot[work.source[s]] = t;
        }
    }
}

void Substitution::SetValues(const c_float* Lx, const c_float* D) {
    for (Index p = 0; p < m_nnz; ++p) {
        m_forward.val[m_forward.slot[p]] = Lx[p];
        m_backward.val[m_backward.slot[p]] = Lx[p];
    }
    for (Index k = 0; k < m_dim; ++k) {
        m_dinv[k] = 1.0 / D[m_order[k]];
    }
}

namespace {

// The `length` terms v[u] * x[kStep * u] of a block, in two partial sums (which vectorise).
template <int kStep>
inline c_float BlockSum(const c_float* v, const c_float* x, int32_t length) {
    c_float even = 0.0;
    c_float odd = 0.0;
    int32_t u = 0;
    for (; u + 1 < length; u += 2) {
        even += v[u] * x[kStep * u];
        odd += v[u + 1] * x[kStep * (u + 1)];
    }
    if (u < length) {
        even += v[u] * x[kStep * u];
    }
    return even + odd;
}

// sum - the terms begin .. end - 1 of a long entry, val * y[col], in the order their values
// become final. The newest is subtracted last, on its own. The terms block .. end - 2 before it
// lie at consecutive positions (kStep apart), so they are summed without their indices; the older
// ones before the block are gathered by index.
template <int kStep>
inline c_float SubtractTerms(c_float sum, const int32_t* col, const c_float* val, int32_t begin,
                             int32_t block, int32_t end, const c_float* y) {
    for (int32_t t = begin; t < block; ++t) {
        sum -= val[t] * y[col[t]];
    }
    const int32_t last = end - 1;
    return (sum - BlockSum<kStep>(val + block, y + col[block], last - block)) -
           val[last] * y[col[last]];
}

// Entry k of a sweep works on position k forward and on dim - 1 - k backward, whose value is
// first scaled by D^-1.
template <bool kBackward>
struct Entry {
    Index dim;
    const c_float* dinv;
    Index Position(Index k) const { return kBackward ? dim - 1 - k : k; }
    c_float Start(const c_float* y, Index e) const { return kBackward ? y[e] * dinv[e] : y[e]; }
};

// Entries k0 .. k1 - 1 of N terms each, the first at term t: a fixed trip count, unrolled, so no
// branch per entry or term to mispredict (tiny entries are most of a small problem).
template <int N, bool kBackward>
void FixedRun(const Entry<kBackward>& entry, const int32_t* col, const c_float* val, Index k0,
              Index k1, int32_t t, c_float* y) {
    for (Index k = k0; k < k1; ++k, t += N) {
        const Index e = entry.Position(k);
        c_float sum = entry.Start(y, e);
        for (int u = 0; u < N; ++u) {
            sum -= val[t + u] * y[col[t + u]];
        }
        y[e] = sum;
    }
}

// Entry of a band at position e, its N values from v, term u at e + d[u] but the newest (u = N - 1)
// given by value. Returns the entry's value.
template <int N, bool kBackward>
c_float BandEntry(const Entry<kBackward>& entry, const Index* d, const c_float* v, Index e,
                  c_float newest, c_float* y) {
    c_float sum = entry.Start(y, e);
    for (int u = 0; u + 1 < N; ++u) {
        sum -= v[u] * y[e + d[u]];
    }
    sum -= v[N - 1] * newest;
    y[e] = sum;
    return sum;
}

// Entries k0 .. k1 - 1 of a band: N terms each, the first at term t, term u of every entry at
// distance offset[u] from the entry's position, the newest (u = N - 1) W entries back. Entries
// go W at a time; entry w of a group takes its newest term from held[w], the value entry w of
// the group before computed (or, for the first group, read from y).
template <int N, int W, bool kBackward>
void BandRun(const Entry<kBackward>& entry, const int32_t* offset, const c_float* val, Index k0,
             Index k1, int32_t t, c_float* y) {
    Index d[N];
    for (int u = 0; u < N; ++u) {
        d[u] = offset[u];
    }
    c_float held[W];
    for (int w = 0; w < W; ++w) {
        held[w] = k0 + w < k1 ? y[entry.Position(k0 + w) + d[N - 1]] : 0.0;
    }
    Index k = k0;
    for (; k + W <= k1; k += W) {
        for (int w = 0; w < W; ++w, t += N) {
            held[w] = BandEntry<N>(entry, d, val + t, entry.Position(k + w), held[w], y);
        }
    }
    for (int w = 0; k < k1; ++k, ++w, t += N) {
        BandEntry<N>(entry, d, val + t, entry.Position(k), held[w], y);
    }
}

// One or two lanes of a group as one value: c_float or Pair.
template <int kCount>
struct Lanes {
    using V = Pair;
    static V Get(const c_float* p) { return Load(p); }
    static void Put(c_float* p, V v) { Store(p, v); }
};
template <>
struct Lanes<1> {
    using V = c_float;
    static V Get(const c_float* p) { return *p; }
    static void Put(c_float* p, V v) { *p = v; }
};

// BandEntry for kCount lanes at once, the first at position `at`, its values from v (term u at
// u * W), the values of term u given by term(u).
template <int kCount, int N, int W, bool kBackward, typename Term>
typename Lanes<kCount>::V LaneSum(const Entry<kBackward>& entry, const c_float* v, Index at,
                                  const Term& term, c_float* y) {
    using L = Lanes<kCount>;
    typename L::V sum = L::Get(y + at);
    if (kBackward) {
        sum = sum * L::Get(entry.dinv + at);
    }
    for (int u = 0; u < N; ++u) {
        sum -= L::Get(v + u * W) * term(u);
    }
    L::Put(y + at, sum);
    return sum;
}

// BandRun on a band laid out in lanes (see LayLanes), whose term u of every entry is, lane for
// lane, the value of the group N - u groups before: the same operations on every entry, two
// chains at a time. The last N groups' values stay in registers, so that no term is read back from
// memory just after it was stored, which would put a store forwarding on the chain of dependent
// operations.
template <int N, int W, bool kBackward>
void LaneBandRun(const Entry<kBackward>& entry, const int32_t* offset, const c_float* val, Index k0,
                 Index k1, int32_t t, c_float* y) {
    static_assert(W >= 2, "lanes need two chains or more");
    constexpr int kPairs = W / 2;
    if (k0 + W > k1) {  // not one whole group: the plain kernel
        BandRun<N, W>(entry, offset, val, k0, k1, t, y);
        return;
    }
    constexpr Index kBefore = kBackward ? W : -W;  // from a lane to the same lane a group before
    // Lane l of the group starting at entry k sits at Lowest(k) + l.
    auto lowest = [&entry](Index k) { return entry.Position(kBackward ? k + W - 1 : k); };
    // before[g]: the values of the group g + 1 groups before the current one.
    Pair before[N][kPairs];
    c_float beforeOdd[N];
    const Index first = lowest(k0);
    for (int g = 0; g < N; ++g) {
        for (int q = 0; q < kPairs; ++q) {
            before[g][q] = Load(y + first + 2 * q + (g + 1) * kBefore);
        }
        beforeOdd[g] = W % 2 != 0 ? y[first + W - 1 + (g + 1) * kBefore] : 0.0;
    }
    Index k = k0;
    for (; k + W <= k1; k += W, t += W * N) {
        const Index low = lowest(k);
        Pair now[kPairs];
        for (int q = 0; q < kPairs; ++q) {
            now[q] = LaneSum<2, N, W>(
                entry, val + t + 2 * q, low + 2 * q, [&](int u) { return before[N - 1 - u][q]; },
                y);
        }
        c_float nowOdd = 0.0;
        if constexpr (W % 2 != 0) {
            nowOdd = LaneSum<1, N, W>(
                entry, val + t + W - 1, low + W - 1, [&](int u) { return beforeOdd[N - 1 - u]; },
                y);
        }
        for (int g = N - 1; g > 0; --g) {
            for (int q = 0; q < kPairs; ++q) {
                before[g][q] = before[g - 1][q];
            }
            beforeOdd[g] = beforeOdd[g - 1];
        }
        for (int q = 0; q < kPairs; ++q) {
            before[0][q] = now[q];
        }
        beforeOdd[0] = nowOdd;
    }
    // The entries after the last whole group, entry after entry; entry w's newest term is lane
    // w of the last group forward, lane W - 1 - w backward.
    Index d[N];
    for (int u = 0; u < N; ++u) {
        d[u] = offset[u];
    }
    for (int w = 0; k < k1; ++k, ++w, t += N) {
        const int lane = kBackward ? W - 1 - w : w;
        const c_float newest = lane < 2 * kPairs ? before[0][lane / 2][lane % 2] : beforeOdd[0];
        BandEntry<N>(entry, d, val + t, entry.Position(k), newest, y);
    }
}

// BandRun<length, carry> (LaneBandRun with lanes), lengths 1 .. kMaxN and carries 1 .. kMaxW,
// tried from (N, W) upwards.
template <int N, int W, int kMaxN, int kMaxW, bool kBackward>
void BandKernel(int32_t length, int32_t carry, bool lanes, const Entry<kBackward>& entry,
                const int32_t* offset, const c_float* val, Index k0, Index k1, int32_t t,
                c_float* y) {
    if constexpr (N <= kMaxN) {
        if (length != N) {
            BandKernel<N + 1, W, kMaxN, kMaxW>(length, carry, lanes, entry, offset, val, k0, k1, t,
                                               y);
        } else if constexpr (W <= kMaxW) {
            if (carry != W) {
                BandKernel<N, W + 1, kMaxN, kMaxW>(length, carry, lanes, entry, offset, val, k0, k1,
                                                   t, y);
            } else if constexpr (W > 1) {
                if (lanes) {
                    LaneBandRun<N, W>(entry, offset, val, k0, k1, t, y);
                } else {
                    BandRun<N, W>(entry, offset, val, k0, k1, t, y);
                }
            } else {
                BandRun<N, W>(entry, offset, val, k0, k1, t, y);  // one chain has no lanes
            }
        }
    }
}

template <bool kBackward>
void LongRun(const Entry<kBackward>& entry, const int32_t* ptr, const int32_t* block,
             const int32_t* col, const c_float* val, Index k0, Index k1, c_float* y) {
    // Forward, a block runs up to the newest position; backward, down to it.
    constexpr int kStep = kBackward ? -1 : 1;
    for (Index k = k0; k < k1; ++k) {
        const Index e = entry.Position(k);
        y[e] = SubtractTerms<kStep>(entry.Start(y, e), col, val, ptr[k], block[k], ptr[k + 1], y);
    }
}

// Long entries k0 .. k1 - 1 of a wide band, L + 1 terms each, the first at term t: a block of L
// terms at the L positions before the newest, which is the entry just before; its value is
// carried in a register. The same sums as LongRun, with the block's length fixed and its position
// known, so no index is read.
template <int L, bool kBackward>
void BlockRun(const Entry<kBackward>& entry, const c_float* val, Index k0, Index k1, int32_t t,
              c_float* y) {
    constexpr int kStep = kBackward ? -1 : 1;
    c_float held = y[entry.Position(k0) - kStep];
    for (Index k = k0; k < k1; ++k, t += L + 1) {
        const Index e = entry.Position(k);
        const c_float* v = val + t;
        const c_float sum = entry.Start(y, e) - BlockSum<kStep>(v, y + e - kStep * (L + 1), L);
        held = sum - v[L] * held;
        y[e] = held;
    }
}

// BlockRun<length> for lengths N .. kMax.
template <int N, int kMax, bool kBackward>
void BlockKernel(int32_t length, const Entry<kBackward>& entry, const c_float* val, Index k0,
                 Index k1, int32_t t, c_float* y) {
    if constexpr (N <= kMax) {
        if (length == N) {
            BlockRun<N>(entry, val, k0, k1, t, y);
        } else {
            BlockKernel<N + 1, kMax>(length, entry, val, k0, k1, t, y);
        }
    }
}

// The kernel of an indexed run whose runLength is `length`: FixedRun<length> for lengths up to
// kMax, tried from N upwards, else (kLong) LongRun.
template <int N, int kMax, bool kBackward>
void RunKernel(int32_t length, const Entry<kBackward>& entry, const int32_t* ptr,
               const int32_t* block, const int32_t* col, const c_float* val, Index k0, Index k1,
               c_float* y) {
    if constexpr (N > kMax) {
        LongRun(entry, ptr, block, col, val, k0, k1, y);
    } else if (length == N) {
        FixedRun<N>(entry, col, val, k0, k1, ptr[k0], y);
    } else {
        RunKernel<N + 1, kMax>(length, entry, ptr, block, col, val, k0, k1, y);
    }
}

}  // namespace

template <bool kBackward>
void Substitution::Run(const Sweep& sweep, c_float* y) const {
    const Entry<kBackward> entry{m_dim, m_dinv.data()};
    const int32_t* ptr = sweep.ptr.data();
    const int32_t* col = sweep.col.data();
    const c_float* val = sweep.val.data();
    Index k0 = 0;
    for (int32_t r = 0; r < sweep.runs; ++r) {
        const Index k1 = sweep.runEnd[r];
        const int32_t length = sweep.runLength[r];
        if (sweep.runCarry[r] != 0) {
            BandKernel<1, 1, kMaxFixed, kMaxCarry>(
                length, sweep.runCarry[r], sweep.runLanes[r] != 0, entry,
                sweep.runOffset.data() + kMaxFixed * r, val, k0, k1, ptr[k0], y);
        } else if (sweep.runBlock[r] != 0) {
            BlockKernel<1, kMaxBlock>(sweep.runBlock[r], entry, val, k0, k1, ptr[k0], y);
        } else {
            RunKernel<0, kMaxFixed>(length, entry, ptr, sweep.block.data(), col, val, k0, k1, y);
        }
        k0 = k1;
    }
}

void Substitution::Solve(c_float* y) const {
    Run<false>(m_forward, y);
    Run<true>(m_backward, y);
}

}  // namespace eis::qp
