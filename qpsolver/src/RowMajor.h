// A compressed-column matrix copied by rows, once at setup: a row's sum of products comes in one
// local sum, in the order a column-wise product would have accumulated it (increasing column).
// For the product, rows of one to four entries are also kept grouped by length, so that their
// sums run without a loop per row.
#pragma once

#include "qpsolver/include/osqp.h"
#include "qpsolver/src/Buffer.h"

namespace eis::qp {

class RowMajor {
  public:
    // False when out of memory.
    bool Build(const csc& A);
    // (A x)_i, bit for bit as a column-wise A x computes it.
    c_float Dot(c_int i, const c_float* x) const {
        c_float sum = 0.0;
        for (c_int p = m_ptr[i]; p < m_ptr[i + 1]; ++p) {
            sum += m_val[p] * x[m_col[p]];
        }
        return sum;
    }
    // y = A x, bit for bit as a column-wise A x computes it.
    void Multiply(const c_float* x, c_float* y) const;
    // Entries of row i are positions Begin(i) .. End(i) - 1.
    c_int Begin(c_int i) const { return m_ptr[i]; }
    c_int End(c_int i) const { return m_ptr[i + 1]; }
    c_int Column(c_int p) const { return m_col[p]; }
    // Index of the entry in the column-major storage of A.
    c_int Entry(c_int p) const { return m_entry[p]; }

  private:
    static constexpr int kGrouped = 4;  // longest row length kept grouped

    bool Group();
    bool FindRuns();
    template <int kLength>
    void MultiplyGroup(const c_float* x, c_float* y) const;

    c_int m_rows = 0;
    Buffer<c_int> m_ptr, m_col, m_entry;
    Buffer<c_float> m_val;
    // Group g (rows of g entries, g = 1 .. kGrouped; 0 = all other rows) holds rows
    // m_groupRow[m_groupStart[g] ..) and, for length g, their columns and values g by g.
    c_int m_groupStart[kGrouped + 2] = {};
    c_int m_entryStart[kGrouped + 2] = {};
    Buffer<c_int> m_groupRow, m_groupCol;
    Buffer<c_float> m_groupVal;
    // Runs of rows with the same columns: group g has runs m_runStart[g] .. m_runStart[g + 1] - 1.
    c_int m_runStart[kGrouped + 2] = {};
    Buffer<c_int> m_runEnd;
};

}  // namespace eis::qp
