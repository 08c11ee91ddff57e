#include "qpsolver/src/RowBlocks.h"

#include <limits>

#include "qpsolver/src/Pair.h"
#include "qpsolver/src/Quad.h"

namespace eis::qp {
namespace {

bool Holds(const int32_t* set, int width, c_int column) {
    for (int k = 0; k < width; ++k) {
        if (set[k] == column) {
            return true;
        }
    }
    return false;
}

// Merges the increasing columns of a row into the increasing set (set, width). Returns the new
// width, or kMaxWidth + 1 (set unchanged) when the union would be wider than a block.
int Merge(int32_t* set, int width, const c_int* cols, c_int count) {
    bool held = true;  // the common case: a row on the block's columns
    for (c_int b = 0; b < count && held; ++b) {
        held = Holds(set, width, cols[b]);
    }
    if (held) {
        return width;
    }
    int32_t merged[RowBlocks::kMaxWidth];
    int size = 0;
    int a = 0;
    c_int b = 0;
    while (a < width || b < count) {
        int32_t next;
        if (b == count || (a < width && set[a] <= cols[b])) {
            next = set[a];
            b += b < count && cols[b] == set[a] ? 1 : 0;
            ++a;
        } else {
            next = static_cast<int32_t>(cols[b++]);
        }
        if (size == RowBlocks::kMaxWidth) {
            return RowBlocks::kMaxWidth + 1;
        }
        merged[size++] = next;
    }
    for (int k = 0; k < size; ++k) {
        set[k] = merged[k];
    }
    return size;
}

// rows is a multiple of kRowStep; the values of the padded rows are zero, and y has room for
// them (they spill into the next block's rows, which are written after them).
template <int kWidth>
void MultiplyDense(c_int rows, const c_float* __restrict val, const int32_t* col, const c_float* x,
                   c_float* __restrict y) {
    Pair xc[kWidth > 0 ? kWidth : 1];
    for (int k = 0; k < kWidth; ++k) {
        xc[k] = Both(x[col[k]]);
    }
    for (c_int r = 0; r < rows; r += 2) {
        Pair sum = {0.0, 0.0};
        for (int k = 0; k < kWidth; ++k) {
            sum += Load(val + k * rows + r) * xc[k];
        }
        Store(y + r, sum);
    }
}

// Four rows at a time into two pairs of partial sums per column (four short chains of additions
// instead of one long one), added to the column's pair in acc without a horizontal sum.
template <int kWidth>
void AccumulateDense(c_int rows, const c_float* __restrict val, const int32_t* col,
                     const c_float* __restrict t, c_float* __restrict acc) {
    Pair even[kWidth > 0 ? kWidth : 1] = {};
    Pair odd[kWidth > 0 ? kWidth : 1] = {};
    for (c_int r = 0; r < rows; r += 4) {
        const Pair t0 = Load(t + r);
        const Pair t1 = Load(t + r + 2);
        for (int k = 0; k < kWidth; ++k) {
            even[k] += Load(val + k * rows + r) * t0;
            odd[k] += Load(val + k * rows + r + 2) * t1;
        }
    }
    for (int k = 0; k < kWidth; ++k) {
        c_float* pair = acc + 2 * col[k];
        Store(pair, Load(pair) + (even[k] + odd[k]));
    }
}

void MultiplySingles(c_int rows, const c_float* __restrict val, const int32_t* __restrict col,
                     const c_float* x, c_float* __restrict y) {
    for (c_int r = 0; r < rows; ++r) {
        y[r] = 0.0 + val[r] * x[col[r]];  // 0.0 + turns -0.0 into +0.0, as a column sum does
    }
}

// Into acc[stride * column]: the first of the column's pair of partial sums (stride 2), or the
// column's sum itself when no dense block needs pairs (stride 1).
void AccumulateSingles(c_int rows, const c_float* __restrict val, const int32_t* __restrict col,
                       const c_float* __restrict t, c_float* acc, int stride) {
    for (c_int r = 0; r < rows; ++r) {
        acc[stride * col[r]] += val[r] * t[r];
    }
}

struct PairKernels {
    template <int kWidth>
    static void Multiply(c_int rows, const c_float* val, const int32_t* col, const c_float* x,
                         c_float* y) {
        MultiplyDense<kWidth>(rows, val, col, x, y);
    }
    template <int kWidth>
    static void Accumulate(c_int rows, const c_float* val, const int32_t* col, const c_float* t,
                           c_float* acc) {
        AccumulateDense<kWidth>(rows, val, col, t, acc);
    }
};

#if EIS_QP_QUADS
// MultiplyDense and AccumulateDense four rows at a time: lanes 0 and 1 of a Quad are the rows of
// the first Pair, lanes 2 and 3 those of the second, so each lane sums what the Pair kernels'
// lane sums (the even and the odd partial sums of A' t are the low and the high half).
struct QuadKernels {
    template <int kWidth>
    EIS_QP_QUAD_TARGET static void Multiply(c_int rows, const c_float* __restrict val,
                                            const int32_t* col, const c_float* x,
                                            c_float* __restrict y) {
        Quad xc[kWidth > 0 ? kWidth : 1];
        for (int k = 0; k < kWidth; ++k) {
            const c_float v = x[col[k]];
            xc[k] = Quad{v, v, v, v};
        }
        for (c_int r = 0; r < rows; r += 4) {
            Quad sum = {0.0, 0.0, 0.0, 0.0};
            for (int k = 0; k < kWidth; ++k) {
                sum += LoadQuad(val + k * rows + r) * xc[k];
            }
            StoreQuad(y + r, sum);
        }
    }
    template <int kWidth>
    EIS_QP_QUAD_TARGET static void Accumulate(c_int rows, const c_float* __restrict val,
                                              const int32_t* col, const c_float* __restrict t,
                                              c_float* __restrict acc) {
        Quad sums[kWidth > 0 ? kWidth : 1] = {};
        for (c_int r = 0; r < rows; r += 4) {
            const Quad tr = LoadQuad(t + r);
            for (int k = 0; k < kWidth; ++k) {
                sums[k] += LoadQuad(val + k * rows + r) * tr;
            }
        }
        for (int k = 0; k < kWidth; ++k) {
            const Pair even = {sums[k][0], sums[k][1]};
            const Pair odd = {sums[k][2], sums[k][3]};
            c_float* pair = acc + 2 * col[k];
            Store(pair, Load(pair) + (even + odd));
        }
    }
};
#endif

}  // namespace

bool RowBlocks::Build(const csc& A, const RowMajor& rows) {
    if (A.m >= std::numeric_limits<int32_t>::max() || A.n >= std::numeric_limits<int32_t>::max()) {
        return false;
    }
    for (c_int r = 0; r < A.m; ++r) {
        if (rows.End(r) - rows.Begin(r) > kMaxWidth) {
            return false;
        }
    }
    m_rows = A.m;
    m_cols = A.n;
    m_quads = QuadsEnabled();
    return Cut(A.m, rows) && Fill(A, rows);
}

// Greedy, up to kMaxRows rows a block: a row joins the block being cut when its columns fit the
// block's set (at most kMaxWidth columns), or when it has one entry and the block is a run of
// one-entry rows. A run whose columns still fit a set turns dense when a longer row joins it. A
// one-entry row on a column the dense block lacks starts a run instead (in the path problems the
// next frame's bounds, which would otherwise add a column of zeros to a frame's block).
bool RowBlocks::Cut(c_int m, const RowMajor& rows) {
    const auto most = static_cast<size_t>(m);
    if (!m_begin.Allocate(most + 1) || !m_width.Allocate(most) ||
        !m_col.Allocate(most * kMaxWidth) || !m_rowCol.Allocate(most) ||
        !m_valStart.Allocate(most + 1)) {
        return false;
    }
    m_count = -1;      // the block being cut
    bool run = false;  // it is a run of one-entry rows
    int width = 0;     // columns of its set, kMaxWidth + 1 once a run outgrew one
    for (c_int r = 0; r < m; ++r) {
        const c_int count = rows.End(r) - rows.Begin(r);
        c_int cols[kMaxWidth];
        for (c_int e = 0; e < count; ++e) {
            cols[e] = rows.Column(rows.Begin(r) + e);
        }
        if (m_count >= 0 && r - m_begin[m_count] < kMaxRows) {
            int32_t* set = m_col.data() + m_count * kMaxWidth;
            const bool lone = !run && count == 1 && !Holds(set, width, cols[0]);
            const int merged =
                width <= kMaxWidth && !lone ? Merge(set, width, cols, count) : kMaxWidth + 1;
            if (merged <= kMaxWidth || (run && count == 1)) {
                width = merged;
                run = run && count == 1;
                continue;
            }
        }
        if (m_count >= 0) {
            m_width[m_count] = run ? kSingles : static_cast<int8_t>(width);
        }
        m_begin[++m_count] = r;
        width = Merge(m_col.data() + m_count * kMaxWidth, 0, cols, count);
        run = count == 1;
    }
    if (m_count >= 0) {
        m_width[m_count] = run ? kSingles : static_cast<int8_t>(width);
    }
    m_begin[++m_count] = m;
    m_dense = false;
    for (c_int b = 0; b < m_count; ++b) {
        m_dense = m_dense || m_width[b] != kSingles;
    }
    return true;
}

bool RowBlocks::Fill(const csc& A, const RowMajor& rows) {
    m_valStart[0] = 0;
    for (c_int b = 0; b < m_count; ++b) {
        const c_int columns = m_width[b] == kSingles ? 1 : m_width[b];
        m_valStart[b + 1] = m_valStart[b] + columns * Height(b);
    }
    const auto sets = static_cast<size_t>(m_count) * kMaxWidth;
    if (!m_val.Allocate(static_cast<size_t>(m_valStart[m_count])) ||
        !m_pairs.Allocate(2 * static_cast<size_t>(m_cols)) || !m_solveCol.Allocate(sets) ||
        !m_solveRowCol.Allocate(static_cast<size_t>(m_rows))) {
        return false;
    }
    for (c_int b = 0; b < m_count; ++b) {
        const c_int height = Height(b);
        const int32_t* set = m_col.data() + b * kMaxWidth;
        for (c_int r = Begin(b); r < End(b); ++r) {
            if (m_width[b] == kSingles) {
                m_rowCol[r] = static_cast<int32_t>(rows.Column(rows.Begin(r)));
                m_val[m_valStart[b] + (r - Begin(b))] = A.x[rows.Entry(rows.Begin(r))];
                continue;
            }
            int k = 0;
            for (c_int e = rows.Begin(r); e < rows.End(r); ++e) {
                while (set[k] != rows.Column(e)) {
                    ++k;
                }
                m_val[m_valStart[b] + k * height + (r - Begin(b))] = A.x[rows.Entry(e)];
            }
        }
    }
    return true;
}

void RowBlocks::Renumber(const int32_t* position) {
    for (c_int b = 0; b < m_count; ++b) {
        for (int k = 0; k < m_width[b]; ++k) {  // a run's width is negative: no set
            m_solveCol[b * kMaxWidth + k] = position[m_col[b * kMaxWidth + k]];
        }
        for (c_int r = Begin(b); m_width[b] == kSingles && r < End(b); ++r) {
            m_solveRowCol[r] = position[m_rowCol[r]];
        }
    }
}

c_int RowBlocks::Height(c_int b) const {
    const c_int rows = End(b) - Begin(b);
    return m_width[b] == kSingles ? rows : (rows + kRowStep - 1) / kRowStep * kRowStep;
}

// Padded rows of a block read and write the next block's rows (written after them, or times
// zero); the one block whose padding reaches past the last row works on a copy of its rows.
template <typename Kernels>
void RowBlocks::MultiplyBlocks(const c_float* x, c_float* y, Order order) const {
    const int32_t* sets = order == Order::kSolve ? m_solveCol.data() : m_col.data();
    const int32_t* rowCols = order == Order::kSolve ? m_solveRowCol.data() : m_rowCol.data();
    c_float copy[kMaxRows + kRowStep];
    for (c_int b = 0; b < m_count; ++b) {
        const c_int rows = Height(b);
        const c_float* val = m_val.data() + m_valStart[b];
        const int32_t* col = sets + b * kMaxWidth;
        c_float* out = Spills(b) ? copy : y + Begin(b);
        switch (m_width[b]) {
            case kSingles:
                MultiplySingles(rows, val, rowCols + Begin(b), x, out);
                break;
            case 0:
                Kernels::template Multiply<0>(rows, val, col, x, out);
                break;
            case 1:
                Kernels::template Multiply<1>(rows, val, col, x, out);
                break;
            case 2:
                Kernels::template Multiply<2>(rows, val, col, x, out);
                break;
            case 3:
                Kernels::template Multiply<3>(rows, val, col, x, out);
                break;
            default:
                Kernels::template Multiply<kMaxWidth>(rows, val, col, x, out);
                break;
        }
        for (c_int r = Begin(b); out == copy && r < End(b); ++r) {
            y[r] = copy[r - Begin(b)];
        }
    }
}

template <typename Kernels>
void RowBlocks::MultiplyTransposedBlocks(const c_float* t, c_float* y, Order order) {
    const int32_t* sets = order == Order::kSolve ? m_solveCol.data() : m_col.data();
    const int32_t* rowCols = order == Order::kSolve ? m_solveRowCol.data() : m_rowCol.data();
    // With dense blocks the sums go to the pairs, which are zero between products; otherwise
    // straight to y.
    const int stride = m_dense ? 2 : 1;
    c_float* pairs = m_dense ? m_pairs.data() : y;
    for (c_int j = 0; !m_dense && j < m_cols; ++j) {
        y[j] = 0.0;
    }
    c_float copy[kMaxRows + kRowStep];
    for (c_int b = 0; b < m_count; ++b) {
        const c_int rows = Height(b);
        const c_float* val = m_val.data() + m_valStart[b];
        const int32_t* col = sets + b * kMaxWidth;
        const c_float* in = t + Begin(b);
        if (Spills(b)) {
            for (c_int r = 0; r < rows; ++r) {
                copy[r] = Begin(b) + r < End(b) ? t[Begin(b) + r] : 0.0;
            }
            in = copy;
        }
        switch (m_width[b]) {
            case kSingles:
                AccumulateSingles(rows, val, rowCols + Begin(b), in, pairs, stride);
                break;
            case 0:
                break;  // no columns: nothing to add
            case 1:
                Kernels::template Accumulate<1>(rows, val, col, in, pairs);
                break;
            case 2:
                Kernels::template Accumulate<2>(rows, val, col, in, pairs);
                break;
            case 3:
                Kernels::template Accumulate<3>(rows, val, col, in, pairs);
                break;
            default:
                Kernels::template Accumulate<kMaxWidth>(rows, val, col, in, pairs);
                break;
        }
    }
    for (c_int j = 0; m_dense && j < m_cols; ++j) {
        y[j] = pairs[2 * j] + pairs[2 * j + 1];
        pairs[2 * j] = 0.0;
        pairs[2 * j + 1] = 0.0;
    }
}

#if EIS_QP_QUADS
EIS_QP_QUAD_PASS void RowBlocks::MultiplyQuads(const c_float* x, c_float* y, Order order) const {
    MultiplyBlocks<QuadKernels>(x, y, order);
}

EIS_QP_QUAD_PASS void RowBlocks::MultiplyTransposedQuads(const c_float* t, c_float* y,
                                                         Order order) {
    MultiplyTransposedBlocks<QuadKernels>(t, y, order);
}
#endif

void RowBlocks::Multiply(const c_float* x, c_float* y, Order order) const {
#if EIS_QP_QUADS
    if (m_quads) {
        MultiplyQuads(x, y, order);
        return;
    }
#endif
    MultiplyBlocks<PairKernels>(x, y, order);
}

void RowBlocks::MultiplyTransposed(const c_float* t, c_float* y, Order order) {
#if EIS_QP_QUADS
    if (m_quads) {
        MultiplyTransposedQuads(t, y, order);
        return;
    }
#endif
    MultiplyTransposedBlocks<PairKernels>(t, y, order);
}

}  // namespace eis::qp
