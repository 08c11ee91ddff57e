// One path problem handed to the QP solver and set up: the compressed matrices, the bounds, the
// fixed settings and the solver workspace, all released when the set-up goes out of scope.
#pragma once

#include <cstdint>
#include <vector>

#include "algo/OsqpParam.h"
#include "algo/OsqpSolver.h"
#include "osqp.h"

class OsqpSetup {
  public:
    // Inequality rows get l = NEG_BOUND, u = their bound; equality rows l = u = their bound.
    // Settings: FixedSolveSettings with `maxIter`. The compressed arrays are handed over in
    // place (a matrix without entries gets its N + 1 column starts), so `problem` must outlive
    // the set-up. `function` names the timing lines.
    OsqpSetup(OsqpProblem& problem, int32_t variables, c_int maxIter, const char* function);
    ~OsqpSetup();
    OsqpSetup(const OsqpSetup&) = delete;
    OsqpSetup& operator=(const OsqpSetup&) = delete;

    // The solver's set-up result: 0 when it accepted the data.
    c_int SetupResult() const { return m_setupResult; }
    // The workspace of an accepted set-up, else null.
    OSQPWorkspace* Work() const { return m_setupResult == 0 ? m_work : nullptr; }
    c_int ConstraintCount() const { return static_cast<c_int>(m_upper.size()); }

  private:
    osqp_Param m_param;
    std::vector<c_float> m_q;
    std::vector<c_float> m_lower;
    std::vector<c_float> m_upper;
    OSQPSettings m_settings{};
    OSQPWorkspace* m_work = nullptr;
    c_int m_setupResult = 0;
};
