/*
 * Transposes the pattern by a counting sort: entries per row are counted, summed into row starts,
 * then filled in through one moving cursor per row.
 */
#include "qpsolver/src/RowMajor.h"

namespace eis::qp {

bool RowMajor::Build(const csc& A) {
    const auto rows = static_cast<size_t>(A.m);
    const auto nnz = static_cast<size_t>(A.p[A.n]);
    Buffer<c_int> cursor;
    if (!m_ptr.Allocate(rows + 1) || !m_col.Allocate(nnz) || !m_entry.Allocate(nnz) ||
        !cursor.Allocate(rows)) {
        return false;
    }
    // Counts land one slot late, so counts 2, 0, 1 become starts 0, 2, 2, 3.
    for (c_int k = 0; k < A.p[A.n]; ++k) {
        ++m_ptr[A.i[k] + 1];
    }
    for (c_int r = 0; r < A.m; ++r) {
        m_ptr[r + 1] += m_ptr[r];
        cursor[r] = m_ptr[r];
    }
    // Columns in order: each row receives its entries in increasing column order.
    for (c_int j = 0; j < A.n; ++j) {
        for (c_int k = A.p[j]; k < A.p[j + 1]; ++k) {
            const c_int e = cursor[A.i[k]]++;
            m_col[e] = j;
            m_entry[e] = k;
        }
    }
    return true;
}

}  // namespace eis::qp
