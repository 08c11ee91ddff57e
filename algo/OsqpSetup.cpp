#include "algo/OsqpSetup.h"

#include "common/base/TimedBlock.h"

namespace {

constexpr c_float kEpsAbs = 1e-5;
constexpr c_float kEpsRel = 1e-5;
constexpr c_float kEpsPrimInf = 1e-4;

double At(const kolm::NdimArray<double>& row, int32_t i) {
    return !row.isEmpty() && i >= 0 && static_cast<uint32_t>(i) < row.size() ? row.data()[i] : 0.0;
}

int32_t CountOf(const kolm::NdimArray<double>& row) {
    return row.isEmpty() ? 0 : static_cast<int32_t>(row.size());
}

}  // namespace

OsqpSetup::OsqpSetup(const OsqpProblem& problem, int32_t variables, c_int maxIter,
                     const char* function) {
    {
        TimedBlock timer(function, __LINE__, "matrix2csc_uppertri");
        m_param.SetSquare(problem.upperP);
    }
    {
        TimedBlock timer(function, __LINE__, "matrix2csc");
        m_param.SetConstraints(problem.a);
    }
    const int32_t mIn = CountOf(problem.inequalityBound);
    const int32_t mEq = CountOf(problem.equalityBound);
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
        m_q[static_cast<size_t>(i)] = At(problem.q, i);
    }
    OSQPData data{variables,
                  ConstraintCount(),
                  m_param.P(),
                  m_param.A(),
                  m_q.empty() ? nullptr : m_q.data(),
                  m_lower.empty() ? nullptr : m_lower.data(),
                  m_upper.empty() ? nullptr : m_upper.data()};
    {
        TimedBlock timer(function, __LINE__, "osqp_set_default_settings");
        osqp_set_default_settings(&m_settings);
    }
    m_settings.max_iter = maxIter;
    m_settings.eps_abs = kEpsAbs;
    m_settings.eps_rel = kEpsRel;
    m_settings.eps_prim_inf = kEpsPrimInf;
    m_settings.verbose = 1;
    m_setupResult = osqp_setup(&m_work, &data, &m_settings);
}

OsqpSetup::~OsqpSetup() {
    osqp_cleanup(m_work);
}
