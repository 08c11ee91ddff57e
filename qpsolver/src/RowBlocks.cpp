#include "qpsolver/src/RowBlocks.h"

#include <limits>

namespace eis::qp {
namespace {

// Merges the increasing columns of a row into the increasing set (set, width). Returns the new
// width, or kMaxWidth + 1 (set unchanged) when the union would be wider than a block.
int Merge(int32_t* set, int width, const c_int* cols, c_int count) {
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

template <int kWidth>
void MultiplyBlock(c_int rows, const c_float* __restrict val, const int32_t* col, const c_float* x,
                   c_float* __restrict y) {
    c_float xc[kWidth > 0 ? kWidth : 1];
    for (int k = 0; k < kWidth; ++k) {
        xc[k] = x[col[k]];
    }
    for (c_int r = 0; r < rows; ++r) {
        c_float sum = 0.0;
        for (int k = 0; k < kWidth; ++k) {
            sum += val[k * rows + r] * xc[k];
        }
        y[r] = sum;
    }
}

template <int kWidth>
void AccumulateBlock(c_int rows, const c_float* __restrict val, const int32_t* col,
                     const c_float* __restrict t, c_float* acc) {
    c_float sum[kWidth > 0 ? kWidth : 1];
    for (int k = 0; k < kWidth; ++k) {
        sum[k] = acc[col[k]];
    }
    for (c_int r = 0; r < rows; ++r) {
        const c_float tr = t[r];
        for (int k = 0; k < kWidth; ++k) {
            sum[k] += val[k * rows + r] * tr;
        }
    }
    for (int k = 0; k < kWidth; ++k) {
        acc[col[k]] = sum[k];
    }
}

}  // namespace

bool RowBlocks::Build(const csc& A) {
    const c_int nnz = A.p[A.n];
    if (A.m >= std::numeric_limits<int32_t>::max() || A.n >= std::numeric_limits<int32_t>::max()) {
        return false;
    }
    m_cols = A.n;
    const auto rows = static_cast<size_t>(A.m);
    Buffer<c_int> rowPtr, rowCol, cursor;
    Buffer<c_float> rowVal;
    if (!rowPtr.Allocate(rows + 1) || !rowCol.Allocate(static_cast<size_t>(nnz)) ||
        !rowVal.Allocate(static_cast<size_t>(nnz)) || !cursor.Allocate(rows)) {
        return false;
    }
    for (c_int k = 0; k < nnz; ++k) {
        ++rowPtr[A.i[k] + 1];
    }
    for (c_int r = 0; r < A.m; ++r) {
        if (rowPtr[r + 1] > kMaxWidth) {
            return false;
        }
        rowPtr[r + 1] += rowPtr[r];
        cursor[r] = rowPtr[r];
    }
    for (c_int j = 0; j < A.n; ++j) {  // each row receives its columns in increasing order
        for (c_int k = A.p[j]; k < A.p[j + 1]; ++k) {
            const c_int e = cursor[A.i[k]]++;
            rowCol[e] = j;
            rowVal[e] = A.x[k];
        }
    }
    return Cut(A.m, rowPtr, rowCol) && Fill(rowPtr, rowCol, rowVal);
}

// Greedy: a block takes the following rows as long as their columns fit its set.
bool RowBlocks::Cut(c_int rows, const Buffer<c_int>& rowPtr, const Buffer<c_int>& rowCol) {
    const auto most = static_cast<size_t>(rows);
    if (!m_begin.Allocate(most + 1) || !m_width.Allocate(most) ||
        !m_col.Allocate(most * kMaxWidth) || !m_valStart.Allocate(most + 1)) {
        return false;
    }
    m_count = 0;
    int width = 0;
    for (c_int r = 0; r < rows; ++r) {
        int32_t* set = m_col.data() + static_cast<size_t>(m_count) * kMaxWidth;
        const c_int* cols = rowCol.data() + rowPtr[r];
        const c_int count = rowPtr[r + 1] - rowPtr[r];
        const bool room = r > 0 && r - m_begin[m_count] < kMaxRows;
        const int merged = room ? Merge(set, width, cols, count) : kMaxWidth + 1;
        if (merged <= kMaxWidth) {
            width = merged;
            continue;
        }
        if (r > 0) {
            m_width[m_count] = static_cast<int8_t>(width);
            ++m_count;
            set += kMaxWidth;
        }
        m_begin[m_count] = r;
        width = Merge(set, 0, cols, count);
    }
    if (rows > 0) {
        m_width[m_count] = static_cast<int8_t>(width);
        ++m_count;
    }
    m_begin[m_count] = rows;
    return true;
}

bool RowBlocks::Fill(const Buffer<c_int>& rowPtr, const Buffer<c_int>& rowCol,
                     const Buffer<c_float>& rowVal) {
    m_valStart[0] = 0;
    for (c_int b = 0; b < m_count; ++b) {
        m_valStart[b + 1] = m_valStart[b] + m_width[b] * (End(b) - Begin(b));
    }
    if (!m_val.Allocate(static_cast<size_t>(m_valStart[m_count]))) {
        return false;
    }
    for (c_int b = 0; b < m_count; ++b) {
        const c_int rows = End(b) - Begin(b);
        const int32_t* set = m_col.data() + static_cast<size_t>(b) * kMaxWidth;
        for (c_int r = Begin(b); r < End(b); ++r) {
            int k = 0;
            for (c_int e = rowPtr[r]; e < rowPtr[r + 1]; ++e) {
                while (set[k] != rowCol[e]) {
                    ++k;
                }
                m_val[m_valStart[b] + k * rows + (r - Begin(b))] = rowVal[e];
            }
        }
    }
    return true;
}

void RowBlocks::Multiply(c_int b, const c_float* x, c_float* y) const {
    const c_int rows = End(b) - Begin(b);
    const c_float* val = m_val.data() + m_valStart[b];
    const int32_t* col = m_col.data() + static_cast<size_t>(b) * kMaxWidth;
    c_float* out = y + Begin(b);
    switch (m_width[b]) {
        case 0:
            return MultiplyBlock<0>(rows, val, col, x, out);
        case 1:
            return MultiplyBlock<1>(rows, val, col, x, out);
        case 2:
            return MultiplyBlock<2>(rows, val, col, x, out);
        case 3:
            return MultiplyBlock<3>(rows, val, col, x, out);
        default:
            return MultiplyBlock<4>(rows, val, col, x, out);
    }
}

void RowBlocks::AccumulateTransposed(c_int b, const c_float* t, c_float* acc) const {
    const c_int rows = End(b) - Begin(b);
    const c_float* val = m_val.data() + m_valStart[b];
    const int32_t* col = m_col.data() + static_cast<size_t>(b) * kMaxWidth;
    const c_float* in = t + Begin(b);
    switch (m_width[b]) {
        case 0:
            return;
        case 1:
            return AccumulateBlock<1>(rows, val, col, in, acc);
        case 2:
            return AccumulateBlock<2>(rows, val, col, in, acc);
        case 3:
            return AccumulateBlock<3>(rows, val, col, in, acc);
        default:
            return AccumulateBlock<4>(rows, val, col, in, acc);
    }
}

void RowBlocks::Multiply(const c_float* x, c_float* y) const {
    for (c_int b = 0; b < m_count; ++b) {
        Multiply(b, x, y);
    }
}

void RowBlocks::MultiplyTransposed(const c_float* t, c_float* y) const {
    for (c_int j = 0; j < m_cols; ++j) {
        y[j] = 0.0;
    }
    for (c_int b = 0; b < m_count; ++b) {
        AccumulateTransposed(b, t, y);
    }
}

}  // namespace eis::qp
