// A compressed-column matrix cut, once at setup, into blocks of consecutive rows for the two
// products of every ADMM step. A block is either
//  - a run of rows of one entry each (bounds on single variables), kept as column and value per
//    row, or
//  - rows that together touch at most four columns (a frame's corner rows in the path problems),
//    kept dense over those columns, column by column, with zeros where a row has no entry and
//    for rows that pad the block to a multiple of kRowStep: its A x runs over the rows two at a
//    time with the block's entries of x held in registers, and its part of A' t reads each t_i
//    once for all of its columns, four rows at a time. The padding rows read and write the next
//    block's rows (written after, or times zero); the last block works on copies instead.
//
// (A x)_i is the sum a column-wise product gives, bit for bit: its terms in increasing column
// order from 0.0 (a padded zero does not change a partial sum that starts at +0.0, which is never
// -0.0, as long as x is finite). (A' t)_j is summed in another order than a column-wise product
// (interleaved partial sums), so it may differ in the last bits.
#pragma once

#include <cstdint>

#include "qpsolver/include/osqp.h"
#include "qpsolver/src/Buffer.h"
#include "qpsolver/src/RowMajor.h"

namespace eis::qp {

class RowBlocks {
  public:
    static constexpr int kMaxWidth = 4;    // columns of a dense block
    static constexpr c_int kMaxRows = 64;  // rows of a block
    static constexpr c_int kRowStep = 4;   // a dense block's rows are padded to a multiple

    // A and its row pattern. False when out of memory, when a row has more than kMaxWidth
    // entries, or when A is too large for 32-bit indices.
    bool Build(const csc& A, const RowMajor& rows);

    // The products index x and A' t by A's columns (kMatrix), or, once Renumber has been given
    // a position for every column, by those positions (kSolve).
    enum class Order { kMatrix, kSolve };
    void Renumber(const int32_t* position);

    // Values held, padding included: what the products read.
    c_int StoredValues() const { return m_valStart[m_count]; }

    // Every row has one entry (a box on the variables): row i's value is SingleValues()[i], its
    // column SingleColumns(order)[i], for a caller that takes both products within its own pass
    // over the rows.
    bool SinglesOnly() const { return !m_dense; }
    const c_float* SingleValues() const { return m_val.data(); }
    const int32_t* SingleColumns(Order order) const {
        return order == Order::kSolve ? m_solveRowCol.data() : m_rowCol.data();
    }

    // y = A x (m entries).
    void Multiply(const c_float* x, c_float* y, Order order) const;
    // y = A' t (n entries). Sums in the block set's own scratch.
    void MultiplyTransposed(const c_float* t, c_float* y, Order order);
    // Both products take a dense block's rows four at a time in Quads where QuadsEnabled() held
    // when the blocks were built; the same bits.
    bool Quads() const { return m_quads; }

  private:
    static constexpr int8_t kSingles = -1;  // m_width of a run of one-entry rows

    c_int Begin(c_int b) const { return m_begin[b]; }
    c_int End(c_int b) const { return m_begin[b + 1]; }
    c_int Height(c_int b) const;  // rows of block b's values, padding included
    // The one block whose padding reaches past the last row works on copies of its rows.
    bool Spills(c_int b) const { return Begin(b) + Height(b) > m_rows; }
    bool Cut(c_int m, const RowMajor& rows);
    bool Fill(const csc& A, const RowMajor& rows);
    // The products' passes over the blocks, with a dense block's kernels from Kernels (Pair or
    // Quad kernels); the Quad passes are those compiled for AVX2.
    template <typename Kernels>
    void MultiplyBlocks(const c_float* x, c_float* y, Order order) const;
    template <typename Kernels>
    void MultiplyTransposedBlocks(const c_float* t, c_float* y, Order order);
    void MultiplyQuads(const c_float* x, c_float* y, Order order) const;
    void MultiplyTransposedQuads(const c_float* t, c_float* y, Order order);

    c_int m_count = 0;         // blocks
    c_int m_rows = 0;          // rows of A
    c_int m_cols = 0;          // columns of A
    bool m_dense = false;      // some block is dense (A' t then sums in pairs)
    bool m_quads = false;      // dense blocks by Quads
    Buffer<c_int> m_begin;     // first row of each block, and m at the end
    Buffer<int8_t> m_width;    // columns of a dense block (0 .. kMaxWidth), or kSingles
    Buffer<int32_t> m_col;     // dense block b: its columns at kMaxWidth * b, increasing
    Buffer<int32_t> m_rowCol;  // a one-entry row's column, by row
    Buffer<int32_t> m_solveCol, m_solveRowCol;  // the same as positions given to Renumber
    Buffer<c_int> m_valStart;                   // first value of each block
    Buffer<c_float> m_val;    // dense: column k's values at m_valStart[b] + k * Height(b);
                              // singles: one value per row
    Buffer<c_float> m_pairs;  // two partial sums per column of A' t, zero between products
};

}  // namespace eis::qp
