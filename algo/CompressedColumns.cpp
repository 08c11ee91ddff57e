/*
 * Builds the compressed form in one pass over the columns: each column collects its entries from
 * the top matrix, then from the bottom one, which keeps its rows ascending, and then records where
 * it ends.
 */
#include "algo/CompressedColumns.h"

namespace {

int32_t RowsOf(const kolm::NdimArray<double>& a) {
    return a.isEmpty() ? 0 : a.rows();
}

// Appends the stored entries of column `col` of `a`, rows offset by `rowOffset`.
void AppendColumn(const kolm::NdimArray<double>& a, int32_t col, int32_t rowOffset, bool upperOnly,
                  CompressedColumns& out) {
    for (int32_t i = 0; i < RowsOf(a); ++i) {
        int32_t row = rowOffset + i;
        // Rows only grow from here, so the rest of the column lies below the diagonal too.
        if (upperOnly && row > col) {
            break;
        }
        double value = a.data()[static_cast<size_t>(i) * a.cols() + col];
        if (IsStoredEntry(value)) {
            out.values.push_back(value);
            out.rowIndex.push_back(row);
        }
    }
}

}  // namespace

CompressedColumns CompressDense(const kolm::NdimArray<double>& top,
                                const kolm::NdimArray<double>& bottom, bool upperOnly) {
    CompressedColumns out;
    int32_t cols = !top.isEmpty() ? top.cols() : (!bottom.isEmpty() ? bottom.cols() : 0);
    out.rows = RowsOf(top) + RowsOf(bottom);
    out.cols = cols;
    out.colStart.assign(static_cast<size_t>(cols) + 1, 0);
    for (int32_t c = 0; c < cols; ++c) {
        if (RowsOf(top) > 0 && top.cols() == cols) {
            AppendColumn(top, c, 0, upperOnly, out);
        }
        if (RowsOf(bottom) > 0 && bottom.cols() == cols) {
            AppendColumn(bottom, c, RowsOf(top), upperOnly, out);
        }
        // With two entries in column 0 and none in column 1, colStart reads 0, 2, 2.
        out.colStart[c + 1] = static_cast<CscIndex>(out.values.size());
    }
    return out;
}
