// The solver's view of one run's compressed matrices: owned arrays of the solver's integer and
// float types and the two matrix headers over them.
#pragma once

#include <memory>
#include <vector>

#include "algo/CompressedColumns.h"
#include "osqp.h"

// Owns the arrays handed to osqp_setup; the headers are released by the solver's free, the
// arrays by their vectors. Lives for one run.
class osqp_Param {
  public:
    osqp_Param() = default;
    osqp_Param(const osqp_Param&) = delete;
    osqp_Param& operator=(const osqp_Param&) = delete;

    // Copies the upper triangle of P (its column count N is the variable count).
    void SetSquare(const CompressedColumns& upperP);
    // Copies A: the inequality rows stacked over the equality rows, N columns.
    void SetConstraints(const CompressedColumns& a);

    csc* P() const { return m_pHeader.get(); }
    csc* A() const { return m_aHeader.get(); }

  private:
    struct Arrays {
        std::vector<c_float> values;
        std::vector<c_int> rowIndex;
        std::vector<c_int> colStart;
    };
    struct HeaderFree {
        void operator()(csc* header) const { c_free(header); }
    };
    using Header = std::unique_ptr<csc, HeaderFree>;

    static Header Wrap(const CompressedColumns& source, Arrays& arrays);

    Arrays m_p;
    Arrays m_a;
    Header m_pHeader;
    Header m_aHeader;
};
