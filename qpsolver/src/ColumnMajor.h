// A compressed-column matrix copied once at setup with 32-bit row indices and column starts, for
// the A' x of every ADMM step: half the index traffic of the 64-bit originals, same sums.
#pragma once

#include <cstdint>

#include "qpsolver/include/osqp.h"
#include "qpsolver/src/Buffer.h"

namespace eis::qp {

class ColumnMajor {
  public:
    // False when out of memory or too large for 32-bit indices.
    bool Build(const csc& A);
    // y = A' x, bit for bit as MatTransVec on the original.
    void MultiplyTransposed(const c_float* x, c_float* y) const;

  private:
    int32_t m_cols = 0;
    Buffer<int32_t> m_ptr, m_row;
    Buffer<c_float> m_val;
};

}  // namespace eis::qp
