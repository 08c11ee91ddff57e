/*
 * Lays out one problem in the form the solver reads. The constructor fills the bound rows,
 * inequalities before equalities as in the rows of A, wraps P and A in headers, and copies q into
 * a row of fixed length. m_data then points into these members and into the problem's arrays, so
 * neither may be resized while it is in use.
 */
#include "algo/OsqpParam.h"

#include <algorithm>

#include "common/base/TimedBlock.h"

namespace {

int32_t CountOf(const kolm::NdimArray<double>& row) {
    return row.isEmpty() ? 0 : static_cast<int32_t>(row.size());
}

}  // namespace

osqp_Param::osqp_Param(OsqpProblem& problem, c_int variables, const char* function)
    : m_q(static_cast<size_t>(variables), 0.0) {
    const int32_t mIn = CountOf(problem.inequalityBound);
    const int32_t mEq = CountOf(problem.equalityBound);
    m_lower.assign(static_cast<size_t>(mIn), NEG_BOUND);
    m_upper.assign(problem.inequalityBound.data(), problem.inequalityBound.data() + mIn);
    for (int32_t r = 0; r < mEq; ++r) {
        // Equal lower and upper bounds turn the row into an equality.
        m_lower.push_back(problem.equalityBound.data()[r]);
        m_upper.push_back(problem.equalityBound.data()[r]);
    }
    const c_int m = mIn + mEq;
    // The row count is still m, since each bound needs its row even when that row is all zeros.
    if (problem.a.values.empty()) {
        // No stored entry (for instance no constraint row at all): N empty columns.
        problem.a.rows = m;
        problem.a.cols = variables;
        problem.a.colStart.assign(static_cast<size_t>(variables) + 1, 0);
    }
    {
        TimedBlock timer(function, __LINE__, "matrix2csc_uppertri");
        m_p = Wrap(problem.upperP);
    }
    {
        TimedBlock timer(function, __LINE__, "matrix2csc");
        m_a = Wrap(problem.a);
    }
    // A q shorter than N leaves zeros in the remaining places, meaning no linear cost there; a
    // longer one is cut off.
    std::copy_n(problem.q.data(), std::min<c_int>(CountOf(problem.q), variables), m_q.begin());
    m_data = OSQPData{variables,
                      m,
                      m_p.get(),
                      m_a.get(),
                      m_q.data(),
                      m > 0 ? m_lower.data() : nullptr,
                      m > 0 ? m_upper.data() : nullptr};
}

// csc_matrix allocates only the header and borrows the three arrays, so HeaderFree releases the
// header alone and the arrays stay with the problem.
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
