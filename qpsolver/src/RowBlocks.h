// A compressed-column matrix cut, once at setup, into blocks of consecutive rows that together
// touch at most four columns (a frame's bounds and corner rows in the path problems). A block
// keeps its rows dense over its columns, column by column, with zeros where a row has no entry:
// a block's A x then runs over its rows with the block's entries of x held in registers, and its
// part of A' t reads each t_i once for all of its columns.
//
// Both products give the sums of the column-wise products bit for bit: (A x)_i adds its terms in
// increasing column order, (A' t)_j in increasing row order, each from 0.0. The padded zeros do not
// change a sum (a partial sum that starts at +0.0 is never -0.0, and v + 0 = v otherwise) as long
// as x and t are finite.
#pragma once

#include <cstdint>

#include "qpsolver/include/osqp.h"
#include "qpsolver/src/Buffer.h"

namespace eis::qp {

class RowBlocks {
  public:
    static constexpr int kMaxWidth = 4;  // columns per block
    static constexpr c_int kMaxRows =
        64;  // rows per block: a block's row values fit a small buffer

    // False when out of memory, when a row has more than kMaxWidth entries, or when A is too large
    // for 32-bit indices.
    bool Build(const csc& A);

    // y = A x.
    void Multiply(const c_float* x, c_float* y) const;
    // y = A' t (y has n entries).
    void MultiplyTransposed(const c_float* t, c_float* y) const;

  private:
    // Rows Begin(b) .. End(b) - 1 form block b.
    c_int Begin(c_int b) const { return m_begin[b]; }
    c_int End(c_int b) const { return m_begin[b + 1]; }
    // Block b's share: y[k] = (A x)_i for the rows i = Begin(b) + k; acc_j += (A' t)_j with t[k]
    // for row Begin(b) + k, in increasing row order.
    void Multiply(c_int b, const c_float* x, c_float* y) const;
    void AccumulateTransposed(c_int b, const c_float* t, c_float* acc) const;
    bool Cut(c_int rows, const Buffer<c_int>& rowPtr, const Buffer<c_int>& rowCol);
    bool Fill(const Buffer<c_int>& rowPtr, const Buffer<c_int>& rowCol,
              const Buffer<c_float>& rowVal);

    c_int m_count = 0;         // blocks
    c_int m_cols = 0;          // columns of A
    Buffer<c_int> m_begin;     // first row of each block, and m rows at the end
    Buffer<int8_t> m_width;    // columns of each block, 0 .. kMaxWidth
    Buffer<int32_t> m_col;     // kMaxWidth per block, increasing; unused ones 0
    Buffer<c_int> m_valStart;  // first value of each block
    Buffer<c_float> m_val;     // block b: column k's values at m_valStart[b] + k * rows
};

}  // namespace eis::qp
