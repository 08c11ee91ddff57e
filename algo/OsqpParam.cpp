#include "algo/OsqpParam.h"

osqp_Param::Header osqp_Param::Wrap(CompressedColumns& matrix) {
    if (matrix.colStart.size() != static_cast<size_t>(matrix.cols) + 1) {
        // A matrix without entries still has its N + 1 column starts.
        matrix.colStart.assign(static_cast<size_t>(matrix.cols) + 1, 0);
    }
    // An empty array gives null, which the solver accepts for a matrix without entries.
    return Header(csc_matrix(matrix.rows, matrix.cols, static_cast<c_int>(matrix.values.size()),
                             matrix.values.empty() ? nullptr : matrix.values.data(),
                             matrix.rowIndex.empty() ? nullptr : matrix.rowIndex.data(),
                             matrix.colStart.data()));
}
