#include "algo/OsqpParam.h"

void osqp_Param::SetSquare(const CompressedColumns& upperP) {
    m_pHeader = Wrap(upperP, m_p);
}

void osqp_Param::SetConstraints(const CompressedColumns& a) {
    m_aHeader = Wrap(a, m_a);
}

osqp_Param::Header osqp_Param::Wrap(const CompressedColumns& source, Arrays& arrays) {
    arrays.values.assign(source.values.begin(), source.values.end());
    arrays.rowIndex.assign(source.rowIndex.begin(), source.rowIndex.end());
    arrays.colStart.assign(source.colStart.begin(), source.colStart.end());
    if (arrays.colStart.size() != static_cast<size_t>(source.cols) + 1) {
        // Every column empty: a matrix without rows still has its N + 1 column starts.
        arrays.colStart.assign(static_cast<size_t>(source.cols) + 1, 0);
    }
    // csc_matrix takes non-const pointers; an empty vector gives null, which the solver
    // accepts for a matrix without entries.
    return Header(csc_matrix(source.rows, source.cols, static_cast<c_int>(arrays.values.size()),
                             arrays.values.empty() ? nullptr : arrays.values.data(),
                             arrays.rowIndex.empty() ? nullptr : arrays.rowIndex.data(),
                             arrays.colStart.data()));
}
