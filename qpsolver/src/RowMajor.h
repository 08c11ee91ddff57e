// The pattern of a compressed-column matrix copied by rows, once at setup, for the set-up of the
// reduced system: each row's columns in increasing order, with the position of every entry in
// the column-major storage of A.
#pragma once

#include "qpsolver/include/osqp.h"
#include "qpsolver/src/Buffer.h"

namespace eis::qp {

class RowMajor {
  public:
    // False when out of memory.
    bool Build(const csc& A);
    // Entries of row i are positions Begin(i) .. End(i) - 1.
    c_int Begin(c_int i) const { return m_ptr[i]; }
    c_int End(c_int i) const { return m_ptr[i + 1]; }
    c_int Column(c_int p) const { return m_col[p]; }
    // Index of the entry in the column-major storage of A.
    c_int Entry(c_int p) const { return m_entry[p]; }

  private:
    Buffer<c_int> m_ptr, m_col, m_entry;
};

}  // namespace eis::qp
