/*
 * Carries one problem through osqp_setup and holds the workspace that results. The constructor
 * hands over the matrices, stacks the bounds with inequalities first, as in the rows of A, and
 * fills q before it calls the solver. The result code decides whether Work() gives out the
 * workspace; the destructor releases it either way.
 */
#include "algo/OsqpSetup.h"

#include "common/base/TimedBlock.h"

namespace {

double At(const kolm::NdimArray<double>& row, int32_t i) {
    return !row.isEmpty() && i >= 0 && static_cast<uint32_t>(i) < row.size() ? row.data()[i] : 0.0;
}

int32_t CountOf(const kolm::NdimArray<double>& row) {
    return row.isEmpty() ? 0 : static_cast<int32_t>(row.size());
}

}  // namespace

OsqpSetup::OsqpSetup(OsqpProblem& problem, int32_t variables, c_int maxIter, const char* function) {
    const int32_t mIn = CountOf(problem.inequalityBound);
    const int32_t mEq = CountOf(problem.equalityBound);
    if (problem.a.values.empty()) {
        // No stored entry (for instance no constraint row at all): N empty columns.
        problem.a.rows = mIn + mEq;
        problem.a.cols = variables;
        problem.a.colStart.assign(static_cast<size_t>(variables > 0 ? variables : 0) + 1, 0);
    }
    {
        TimedBlock timer(function, __LINE__, "matrix2csc_uppertri");
        m_param.SetSquare(problem.upperP);
    }
    {
        TimedBlock timer(function, __LINE__, "matrix2csc");
        m_param.SetConstraints(problem.a);
    }
    m_lower.assign(static_cast<size_t>(mIn), NEG_BOUND);
    m_upper.reserve(static_cast<size_t>(mIn + mEq));
    for (int32_t r = 0; r < mIn; ++r) {
        m_upper.push_back(problem.inequalityBound.data()[r]);
    }
    for (int32_t r = 0; r < mEq; ++r) {
        m_lower.push_back(problem.equalityBound.data()[r]);
        m_upper.push_back(problem.equalityBound.data()[r]);
    }
    m_q.resize(static_cast<size_t>(variables > 0 ? variables : 0));
    for (int32_t i = 0; i < variables; ++i) {
        // Places beyond the end of q get 0, so a short or empty row means no linear cost there.
        m_q[static_cast<size_t>(i)] = At(problem.q, i);
    }
    // ConstraintCount() is the size of m_upper, so the bounds have to be complete by now. The
    // record can be a local because osqp_setup copies the data it keeps.
    OSQPData data{variables,
                  ConstraintCount(),
                  m_param.P(),
                  m_param.A(),
                  m_q.empty() ? nullptr : m_q.data(),
                  m_lower.empty() ? nullptr : m_lower.data(),
                  m_upper.empty() ? nullptr : m_upper.data()};
    FixedSolveSettings(m_settings);
    // Set after the fixed settings, which write their own max_iter and would otherwise replace the
    // caller's limit.
    m_settings.max_iter = maxIter;
    m_setupResult = osqp_setup(&m_work, &data, &m_settings);
}

OsqpSetup::~OsqpSetup() {
    // Uses m_work and not Work(), which is null after a rejected set-up and would hide anything
    // left to release.
    osqp_cleanup(m_work);
}
