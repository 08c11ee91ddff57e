/*
 * Copies a compressed-column matrix into 32-bit index arrays and runs the transposed product on
 * that copy. Build must succeed first, and later changes to the source's values do not reach the
 * copy.
 */
#include "qpsolver/src/ColumnMajor.h"

#include <limits>

#include "qpsolver/src/TransposedProduct.h"

namespace eis::qp {

bool ColumnMajor::Build(const csc& A) {
    const c_int nnz = A.p[A.n];
    // Row indices stay below m and column starts never exceed nnz, so these two tests cover both
    // narrowed arrays.
    if (A.m >= std::numeric_limits<int32_t>::max() || nnz >= std::numeric_limits<int32_t>::max()) {
        return false;
    }
    m_cols = static_cast<int32_t>(A.n);
    const auto entries = static_cast<size_t>(nnz);
    if (!m_ptr.Allocate(static_cast<size_t>(A.n) + 1) || !m_row.Allocate(entries) ||
        !m_val.Allocate(entries)) {
        return false;
    }
    for (c_int j = 0; j <= A.n; ++j) {
        m_ptr[j] = static_cast<int32_t>(A.p[j]);
    }
    for (c_int k = 0; k < nnz; ++k) {
        m_row[k] = static_cast<int32_t>(A.i[k]);
        m_val[k] = A.x[k];
    }
    return true;
}

void ColumnMajor::MultiplyTransposed(const c_float* x, c_float* y) const {
    TransposedProduct(m_cols, m_ptr.data(), m_row.data(), m_val.data(), x, y);
}

}  // namespace eis::qp
