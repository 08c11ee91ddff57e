#include "qpsolver/src/RowMajor.h"

namespace eis::qp {

bool RowMajor::Build(const csc& A) {
    m_rows = A.m;
    const auto rows = static_cast<size_t>(A.m);
    const auto nnz = static_cast<size_t>(A.p[A.n]);
    Buffer<c_int> cursor;
    if (!m_ptr.Allocate(rows + 1) || !m_col.Allocate(nnz) || !m_entry.Allocate(nnz) ||
        !m_val.Allocate(nnz) || !cursor.Allocate(rows)) {
        return false;
    }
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
            m_val[e] = A.x[k];
        }
    }
    return Group();
}

bool RowMajor::Group() {
    auto groupOf = [this](c_int r) {
        const c_int length = m_ptr[r + 1] - m_ptr[r];
        return length >= 1 && length <= kGrouped ? static_cast<int>(length) : 0;
    };
    c_int count[kGrouped + 1] = {};
    for (c_int r = 0; r < m_rows; ++r) {
        ++count[groupOf(r)];
    }
    m_groupStart[0] = 0;
    m_entryStart[0] = 0;
    m_entryStart[1] = 0;  // group 0 keeps its entries in the plain row copy
    for (int g = 0; g <= kGrouped; ++g) {
        m_groupStart[g + 1] = m_groupStart[g] + count[g];
        if (g >= 1) {
            m_entryStart[g + 1] = m_entryStart[g] + count[g] * g;
        }
    }
    if (!m_groupRow.Allocate(static_cast<size_t>(m_rows)) ||
        !m_groupCol.Allocate(static_cast<size_t>(m_entryStart[kGrouped + 1])) ||
        !m_groupVal.Allocate(static_cast<size_t>(m_entryStart[kGrouped + 1]))) {
        return false;
    }
    c_int next[kGrouped + 1];
    for (int g = 0; g <= kGrouped; ++g) {
        next[g] = m_groupStart[g];
    }
    for (c_int r = 0; r < m_rows; ++r) {
        const int g = groupOf(r);
        const c_int k = next[g]++;
        m_groupRow[k] = r;
        const c_int slot = g > 0 ? m_entryStart[g] + (k - m_groupStart[g]) * g : 0;
        for (c_int p = m_ptr[r]; g > 0 && p < m_ptr[r + 1]; ++p) {
            m_groupCol[slot + (p - m_ptr[r])] = m_col[p];
            m_groupVal[slot + (p - m_ptr[r])] = m_val[p];
        }
    }
    return FindRuns();
}

// Rows of exactly kLength entries: 0 + a_1 x_1 + ... + a_k x_k, left to right as in Dot.
// A run of rows on the same columns reads those entries of x once.
template <int kLength>
void RowMajor::MultiplyGroup(const c_float* x, c_float* y) const {
    const c_int* row = m_groupRow.data() + m_groupStart[kLength];
    const c_int* col = m_groupCol.data() + m_entryStart[kLength];
    const c_float* val = m_groupVal.data() + m_entryStart[kLength];
    c_int k = 0;
    for (c_int r = m_runStart[kLength]; r < m_runStart[kLength + 1]; ++r) {
        c_float xc[kLength];
        for (int e = 0; e < kLength; ++e) {
            xc[e] = x[col[k * kLength + e]];
        }
        for (; k < m_runEnd[r]; ++k) {
            c_float sum = 0.0;
            for (int e = 0; e < kLength; ++e) {
                sum += val[k * kLength + e] * xc[e];
            }
            y[row[k]] = sum;
        }
    }
}

// Runs of consecutive rows of one group with the same columns; m_runEnd holds each run's end
// as an index into its group.
bool RowMajor::FindRuns() {
    if (!m_runEnd.Allocate(static_cast<size_t>(m_rows))) {
        return false;
    }
    c_int runs = 0;
    m_runStart[0] = 0;
    m_runStart[1] = 0;
    for (int g = 1; g <= kGrouped; ++g) {
        const c_int* col = m_groupCol.data() + m_entryStart[g];
        const c_int rows = m_groupStart[g + 1] - m_groupStart[g];
        for (c_int k = 0; k < rows; ++k) {
            bool same = k > 0;
            for (int e = 0; same && e < g; ++e) {
                same = col[k * g + e] == col[(k - 1) * g + e];
            }
            if (!same && k > 0) {
                m_runEnd[runs++] = k;
            }
        }
        if (rows > 0) {
            m_runEnd[runs++] = rows;
        }
        m_runStart[g + 1] = runs;
    }
    return true;
}

void RowMajor::Multiply(const c_float* x, c_float* y) const {
    for (c_int k = m_groupStart[0]; k < m_groupStart[1]; ++k) {
        y[m_groupRow[k]] = Dot(m_groupRow[k], x);
    }
    MultiplyGroup<1>(x, y);
    MultiplyGroup<2>(x, y);
    MultiplyGroup<3>(x, y);
    MultiplyGroup<4>(x, y);
}

}  // namespace eis::qp
