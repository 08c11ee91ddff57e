// The solver's input of one run: the matrix headers over the problem's compressed arrays (which
// keep the solver's own index type and so are handed over in place), the cost row and the bound
// rows.
#pragma once

#include <memory>
#include <vector>

#include "algo/OsqpProblem.h"
#include "osqp.h"

// Lower bound of the inequality rows: no bound in practice.
constexpr double NEG_BOUND = -1e15;

// Lives for one run; the problem must outlive it (osqp_setup copies what it needs).
class osqp_Param {
  public:
    // N variables. A problem without a stored constraint entry gets N empty columns. The
    // hand-over of P and A is timed in the name of `function`, the solve that sets up.
    osqp_Param(OsqpProblem& problem, c_int variables, const char* function);
    osqp_Param(const osqp_Param&) = delete;
    osqp_Param& operator=(const osqp_Param&) = delete;

    const OSQPData* Data() const { return &m_data; }
    c_int Constraints() const { return m_data.m; }

  private:
    struct HeaderFree {
        void operator()(csc* header) const { c_free(header); }
    };
    using Header = std::unique_ptr<csc, HeaderFree>;

    static Header Wrap(CompressedColumns& matrix);

    Header m_p;
    Header m_a;
    std::vector<c_float> m_q;
    std::vector<c_float> m_lower;  // inequality rows NEG_BOUND, equality rows their bound
    std::vector<c_float> m_upper;
    OSQPData m_data;
};
